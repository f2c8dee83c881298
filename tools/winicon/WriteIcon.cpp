// Writes the module's own icon: one 48 by 48 image, 32 bits per pixel (BGRA with an
// AND mask), a dark grey disc with a white "Z" across it.
//
//   write-icon OUT.ico

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSize = 48;

struct Pixel {
  std::uint8_t b, g, r, a;
};

// Coverage of the disc and of the Z's three strokes at a pixel centre.
Pixel shade(double x, double y) {
  const double cx = 23.5, cy = 23.5;
  const double d = std::hypot(x - cx, y - cy);
  if (d > 23.0) return {0, 0, 0, 0};
  const Pixel grey{80, 80, 80, 255};
  const Pixel white{255, 255, 255, 255};
  const bool top = y >= 11 && y <= 16 && x >= 12 && x <= 36;
  const bool bottom = y >= 31 && y <= 36 && x >= 12 && x <= 36;
  // The diagonal from the top bar's right end to the bottom bar's left end.
  const double t = (y - 16) / (31 - 16);
  const double diagonal_x = 36 - t * (36 - 12);
  const bool diagonal = y > 16 && y < 31 && std::fabs(x - diagonal_x) <= 3.5;
  if (top || bottom || diagonal) return white;
  if (d > 21.5) return {128, 0, 0, 255};  // navy rim
  return grey;
}

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(std::uint8_t(v & 0xFF));
  out.push_back(std::uint8_t((v >> 8) & 0xFF));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write-icon OUT.ico\n");
    return 2;
  }
  constexpr std::uint32_t kMaskRow = 8;  // 48 bits padded to 32-bit words
  constexpr std::uint32_t kImageBytes = 40 + kSize * kSize * 4 + kMaskRow * kSize;
  std::vector<std::uint8_t> out;
  put16(out, 0);  // icon directory
  put16(out, 1);
  put16(out, 1);
  out.push_back(kSize);  // its one entry
  out.push_back(kSize);
  out.push_back(0);
  out.push_back(0);
  put16(out, 1);
  put16(out, 32);
  put32(out, kImageBytes);
  put32(out, 6 + 16);
  put32(out, 40);  // bitmap header; the height counts image and mask
  put32(out, kSize);
  put32(out, 2 * kSize);
  put16(out, 1);
  put16(out, 32);
  for (int i = 0; i < 6; ++i) put32(out, 0);
  std::vector<std::uint8_t> mask;
  for (int row = kSize - 1; row >= 0; --row) {  // bottom-up
    std::uint8_t bits[kMaskRow] = {};
    for (int col = 0; col < kSize; ++col) {
      const Pixel p = shade(col, row);
      out.insert(out.end(), {p.b, p.g, p.r, p.a});
      if (p.a == 0) bits[col / 8] = std::uint8_t(bits[col / 8] | (0x80 >> (col % 8)));
    }
    mask.insert(mask.end(), bits, bits + kMaskRow);
  }
  out.insert(out.end(), mask.begin(), mask.end());
  std::FILE* f = std::fopen(argv[1], "wb");
  if (f == nullptr || std::fwrite(out.data(), 1, out.size(), f) != out.size() ||
      std::fclose(f) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
