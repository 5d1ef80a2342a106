/*
 * Computes an RGB picture one row at a time, hands each row to a libjpeg compressor that writes to
 * memory, and returns the finished file as a string. The grain starts from a fixed seed, so equal
 * arguments give equal pixels.
 */
#pragma once
// A photo to time pictures on, made with libjpeg: smooth light and shade
// with some grain, compressed as a camera would (quality 90, 4:2:0).
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace kelp::bench {

// Orientation 6 adds an EXIF block that turns the picture.
inline std::string PhotoJpeg(int width, int height, int orientation = 1) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = JDIMENSION(width);
  c.image_height = JDIMENSION(height);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  // Reads in_color_space, so that must be set before this call.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 90, TRUE);
  jpeg_start_compress(&c, TRUE);
  if (orientation != 1) {
    const unsigned char exif[] = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0,
                                  1,   0,   0,   0,   static_cast<unsigned char>(orientation), 0, 0, 0, 0, 0, 0, 0};
    // libjpeg accepts extra markers only between jpeg_start_compress and the first scanline.
    jpeg_write_marker(&c, JPEG_APP0 + 1, exif, sizeof exif);
  }
  unsigned seed = 7;
  std::vector<unsigned char> row(size_t(width) * 3);
  while (c.next_scanline < c.image_height) {
    const int y = int(c.next_scanline);
    for (int x = 0; x < width; ++x) {
      seed = seed * 1103515245u + 12345u;
      // The shift leaves at most 65535, so the int stays non-negative and grain is 0 to 23.
      const int grain = int(seed >> 16) % 24;
      row[3 * x] = static_cast<unsigned char>((x * 200 / width + grain) & 0xff);
      // Peaks at 179 + 40 + 23 = 242, so the mask never wraps a bright pixel to dark.
      row[3 * x + 1] = static_cast<unsigned char>((y * 180 / height + (x / 97 % 5) * 10 + grain) & 0xff);
      row[3 * x + 2] = static_cast<unsigned char>((120 + ((x + y) / 61 % 7) * 15 + grain) & 0xff);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  // out and size are final only after jpeg_finish_compress; the library malloced the buffer, so it
  // is copied, then freed here.
  std::string bytes(reinterpret_cast<char*>(out), size);
  std::free(out);
  return bytes;
}

}  // namespace kelp::bench
