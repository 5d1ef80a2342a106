// A 4000 x 3000 photo in an image note: reading and decoding the file and
// the first paint of the image surface, against libjpeg decoding the same
// file on its own (into its plain RGB rows) in the same run; the same picture
// shown again from the kept decode; and a drag step against a repaint that
// fills the area first. In-process, offscreen: the X server's part of a
// paint is not in these figures (bench_gui_outside has it).
#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "BenchJpeg.h"
#include "BenchUtil.h"
#include "image/ImageView.h"
#include "image/JpegDecoder.h"
#include "image/PictureCache.h"
#include "image/PictureLoader.h"

using namespace kelp;
using namespace kelp::gui;

namespace {

constexpr int kWidth = 4000, kHeight = 3000;

// libjpeg alone: the file read, decoded into its default RGB rows, in a
// buffer of its own each time as a picture is.
size_t LibjpegDecode(const std::string& path) {
  std::vector<unsigned char> pixels;
  const std::string file = bench::PosixRead(path);
  jpeg_decompress_struct d;
  jpeg_error_mgr err;
  d.err = jpeg_std_error(&err);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, reinterpret_cast<const unsigned char*>(file.data()), file.size());
  jpeg_read_header(&d, TRUE);
  jpeg_start_decompress(&d);
  const size_t stride = size_t(d.output_width) * size_t(d.output_components);
  pixels.resize(stride * d.output_height);
  while (d.output_scanline < d.output_height) {
    JSAMPROW rows[1] = {pixels.data() + stride * d.output_scanline};
    jpeg_read_scanlines(&d, rows, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  return pixels.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const std::string upright = QFile::encodeName(dir.filePath("photo.jpg")).toStdString();
  const std::string turned = QFile::encodeName(dir.filePath("turned.jpg")).toStdString();
  bench::PosixWrite(upright, bench::PhotoJpeg(kWidth, kHeight, 1));
  bench::PosixWrite(turned, bench::PhotoJpeg(kWidth, kHeight, 6));
  std::printf("4000 x 3000 JPEG: %zu bytes\n", bench::PosixRead(upright).size());

  // The first show of a picture: a cache that keeps nothing. Shown again:
  // the window's own cache.
  PictureCache keepsNothing(0);
  ImageView view(nullptr, &keepsNothing), kept;
  for (ImageView* v : {&view, &kept}) {
    v->resize(1284, 804);  // a 1280 x 800 note area
    v->SetBackColor(0);
    v->Show();
  }
  QApplication::processEvents();

  constexpr int kRuns = 11;
  const double baseline = bench::MedianSeconds(kRuns, [&] {
    if (LibjpegDecode(upright) == 0) std::abort();
  });

  auto showPicture = [&view](const std::string& path, ImageView* on = nullptr) {
    ImageView& v = on ? *on : view;
    const PictureLoad load = v.LoadPicture(path, PictureKind::Jpeg);
    if (load.outcome != PictureLoad::Outcome::Loaded) std::abort();
    v.DrawPicture({0, 0});
    QApplication::processEvents();  // the first paint, done before we return
  };
  const double decode = bench::MedianSeconds(kRuns, [&] {
    if (LoadPictureFile(upright).image.isNull()) std::abort();
  });
  const double shown = bench::MedianSeconds(kRuns, [&] { showPicture(upright); });
  const double turnedShown = bench::MedianSeconds(kRuns, [&] { showPicture(turned); });
  showPicture(upright, &kept);
  const double again = bench::MedianSeconds(kRuns, [&] {
    kept.Hide();  // the subtab left, as a click elsewhere does
    kept.Show();
    showPicture(upright, &kept);
  });
  // A drag step: the picture drawn once at a new place, against PaintPicture
  // (the whole area filled, then the picture drawn).
  int step = 0;
  auto next = [&step] {
    ++step;
    return PixelPoint{-(step % 100) * 7, -(step % 50) * 5};
  };
  const double drag = bench::MedianSeconds(kRuns * 5, [&] {
    view.DrawPicture(next());
    QApplication::processEvents();
  });
  const double full = bench::MedianSeconds(kRuns * 5, [&] {
    view.FillBackground();
    view.DrawPicture(next());
    QApplication::processEvents();
  });

  bench::Report("read + decode (RGB32)", decode, baseline, "libjpeg decode");
  bench::Report("read + decode + first paint", shown, baseline, "libjpeg decode");
  bench::Report("same, EXIF orientation 6 (turned)", turnedShown, baseline, "libjpeg decode");
  bench::Report("shown again (kept decoded)", again, baseline, "libjpeg decode");
  bench::Report("one drag step, 1280 x 800 area", drag, full, "fill + draw");
  return 0;
}
