#include "window/SampleNotebook.h"

#include "base/Commands.h"
#include "base/Session.h"
#include "ports/Ports.h"
#include "ports/Shell.h"

namespace kelp {

SampleNotebook::SampleNotebook(Session& session, Dialogs& boxes, Commands& commands, Shell& shell)
    : session_(session), boxes_(boxes), shell_(shell) {
  commands.Register(CommandId::OpenSampleNotebook, this, &SampleNotebook::Open);
}

void SampleNotebook::Open() {
  FileSystem& fs = session_.Files().Files();
  if (shipped_.empty() || copy_.empty() || !fs.Exists(shipped_ + "/categori")) {
    boxes_.Info("The sample notebook is not installed.");
    return;
  }
  // An earlier copy is the user's now: opened as it is, never overwritten.
  if (!fs.Exists(copy_ + "/categori")) {
    try {
      fs.MakeDir(copy_);
      for (const std::string& name : fs.List(shipped_))
        if (name != "categori") fs.Copy(shipped_ + "/" + name, copy_ + "/" + name);
      // Last, so a copy cut short is made again next time.
      fs.Copy(shipped_ + "/categori", copy_ + "/categori");
    } catch (const FileError& err) {
      session_.ReportFailure(err);
      return;
    }
  }
  if (!shell_.OpenNotebookWindow(copy_))
    boxes_.Error("Unable to start a window on the sample notebook in " + copy_);
}

}  // namespace kelp
