// A build step: the program's icons as pixels compiled into the program.
// Read through an image reader at the start, they cost the first frame a
// few milliseconds (the reader first looks through every image plugin).
//
//   kelp_icon_pixels OUT.cpp ICON.png...
#include <QImage>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUT.cpp ICON.png...\n", argv[0]);
    return 2;
  }
  std::string out =
      "// Made at build time from the program's icon files.\n"
      "#include \"ProgramIcon.h\"\n\n"
      "namespace kelp::gui {\n\nnamespace {\n\n";
  std::string table = "const IconPixels kProgramIcons[] = {\n";
  for (int i = 2; i < argc; ++i) {
    const QImage image = QImage(QString::fromLocal8Bit(argv[i])).convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) {
      std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[i]);
      return 1;
    }
    const std::string name = "kPixels" + std::to_string(i - 2);
    out += "const unsigned int " + name + "[] = {";
    char value[16];
    for (int y = 0; y < image.height(); ++y) {
      const auto* row = reinterpret_cast<const unsigned int*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        if ((y * image.width() + x) % 8 == 0) out += "\n   ";
        std::snprintf(value, sizeof value, " 0x%08xu,", row[x]);
        out += value;
      }
    }
    out += "};\n";
    table += "    {" + std::to_string(image.width()) + ", " + std::to_string(image.height()) + ", " + name + "},\n";
  }
  out += "\n}  // namespace\n\n" + table + "};\nconst int kProgramIconCount = " + std::to_string(argc - 2) +
         ";\n\n}  // namespace kelp::gui\n";
  std::FILE* f = std::fopen(argv[1], "wb");
  if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
