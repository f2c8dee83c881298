/*
 * Turns a tree of named storages and streams into the bytes of one compound file. A builder first
 * flattens the tree into a directory list and packs the stream contents into a single run of
 * 64-byte mini sectors; the writer then sizes each region from those two results and fills one
 * preallocated buffer. The regions follow the header in a fixed order: FAT, directory, mini FAT,
 * mini stream. The builder must finish first, since sector numbers depend on its totals, and an
 * error it recorded stops the writing.
 */
#include "tools/moduleinfo/CompoundFile.h"

#include <algorithm>
#include <cctype>

namespace zortana::tools {
namespace {

constexpr std::uint32_t kSector = 512;
constexpr std::uint32_t kMiniSector = 64;
constexpr std::uint32_t kMiniCutoff = 4096;
constexpr std::uint32_t kFree = 0xFFFFFFFF;
constexpr std::uint32_t kEnd = 0xFFFFFFFE;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
constexpr std::uint32_t kNone = 0xFFFFFFFF;
// A directory entry has 64 bytes for its UTF-16 name, and the terminator takes two of them, which
// leaves 31 characters.
constexpr std::size_t kMaxName = 31;

enum EntryType : std::uint8_t { kStorage = 1, kStream = 2, kRoot = 5 };

struct DirEntry {
  std::string name;
  EntryType type;
  std::uint32_t left = kNone, right = kNone, child = kNone;
  std::uint32_t start = 0;
  std::uint32_t size = 0;
};

void put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  out[at] = std::uint8_t(v & 0xFF);
  out[at + 1] = std::uint8_t((v >> 8) & 0xFF);
}
void put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) out[at + i] = std::uint8_t((v >> (8 * i)) & 0xFF);
}

// Sibling order of the format: shorter names first, then by upper-cased characters.
bool name_less(const std::string& a, const std::string& b) {
  // Length decides before any letter: "F-ZOR" comes before "$Recipe" because 5 is less than 7.
  if (a.size() != b.size()) return a.size() < b.size();
  for (std::size_t i = 0; i < a.size(); ++i) {
    const int ca = std::toupper(static_cast<unsigned char>(a[i]));
    const int cb = std::toupper(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb;
  }
  return false;
}

class Builder {
 public:
  std::vector<DirEntry> entries;
  std::string mini_stream;
  std::string error;

  // Adds the children of one storage and returns the index of their tree's root.
  std::uint32_t add_children(std::vector<CompoundEntry> children) {
    std::sort(children.begin(), children.end(), [](const CompoundEntry& a, const CompoundEntry& b) {
      return name_less(a.name, b.name);
    });
    std::vector<std::uint32_t> ids;
    // The recursive add puts a storage's descendants between siblings in entries, so the siblings'
    // indexes are collected here instead of assumed consecutive.
    for (const CompoundEntry& c : children) ids.push_back(add(c));
    return balanced(ids, 0, ids.size());
  }

 private:
  std::uint32_t add(const CompoundEntry& c) {
    // Errors are only recorded, a later one replacing an earlier one; the walk goes on and the
    // writer checks once at the end.
    if (c.name.empty() || c.name.size() > kMaxName) error = "name does not fit: " + c.name;
    const auto id = std::uint32_t(entries.size());
    entries.push_back(DirEntry{c.name, c.storage ? kStorage : kStream});
    if (c.storage) {
      // Adding children can reallocate entries, so the parent is reached by index afterwards, not
      // through a reference.
      const std::uint32_t child = add_children(c.children);
      entries[id].child = child;
    } else {
      if (c.bytes.size() >= kMiniCutoff) error = "stream too large: " + c.name;
      // Taken before appending; exact because the padding below keeps mini_stream a multiple of
      // 64.
      entries[id].start = std::uint32_t(mini_stream.size() / kMiniSector);
      entries[id].size = std::uint32_t(c.bytes.size());
      mini_stream += c.bytes;
      // 100 bytes are padded to 128, so the next stream starts two mini sectors on; size keeps the
      // true 100.
      mini_stream.resize((mini_stream.size() + kMiniSector - 1) / kMiniSector * kMiniSector, '\0');
    }
    return id;
  }

  // A balanced binary tree over the sorted siblings [from, to).
  std::uint32_t balanced(const std::vector<std::uint32_t>& ids, std::size_t from, std::size_t to) {
    if (from >= to) return kNone;
    // For three siblings mid is 1: the middle one becomes the root, with the first on its left and
    // the third on its right.
    const std::size_t mid = (from + to) / 2;
    const std::uint32_t left = balanced(ids, from, mid);
    const std::uint32_t right = balanced(ids, mid + 1, to);
    entries[ids[mid]].left = left;
    entries[ids[mid]].right = right;
    return ids[mid];
  }
};

std::uint32_t sectors_for(std::size_t bytes) {
  return std::uint32_t((bytes + kSector - 1) / kSector);
}

}  // namespace

std::vector<std::uint8_t> write_compound_file(const std::vector<CompoundEntry>& root,
                                              std::string* error) {
  Builder b;
  // The root must be entry 0, because its child, start and size are filled in later through that
  // index.
  b.entries.push_back(DirEntry{"Root Entry", kRoot});
  const std::uint32_t child = b.add_children(root);
  b.entries[0].child = child;
  if (!b.error.empty()) {
    if (error != nullptr) *error = b.error;
    return {};
  }

  const auto mini_count = std::uint32_t(b.mini_stream.size() / kMiniSector);
  const std::uint32_t dir_sectors = sectors_for(b.entries.size() * 128);
  const std::uint32_t minifat_sectors = sectors_for(std::size_t(mini_count) * 4);
  const std::uint32_t mini_sectors = sectors_for(b.mini_stream.size());
  const std::uint32_t data_sectors = dir_sectors + minifat_sectors + mini_sectors;
  // FAT sectors also need entries in the FAT, so the count grows until it covers itself: with 128
  // entries a sector, 127 data sectors need one FAT sector and 128 need two.
  std::uint32_t fat_sectors = 1;
  while (fat_sectors * (kSector / 4) < fat_sectors + data_sectors) ++fat_sectors;
  // The header lists at most 109 FAT sectors, and no further list is written.
  if (fat_sectors > 109) {
    if (error != nullptr) *error = "file too large";
    return {};
  }
  const std::uint32_t first_dir = fat_sectors;
  const std::uint32_t first_minifat = first_dir + dir_sectors;
  const std::uint32_t first_mini = first_minifat + minifat_sectors;
  const std::uint32_t total = fat_sectors + data_sectors;

  std::vector<std::uint8_t> out(std::size_t(kSector) * (1 + total), 0);
  auto sector_at = [](std::uint32_t s) { return std::size_t(kSector) * (1 + s); };

  // Header.
  const std::uint8_t signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  std::copy(std::begin(signature), std::end(signature), out.begin());
  put16(out, 24, 0x003E);
  put16(out, 26, 0x0003);
  put16(out, 28, 0xFFFE);
  // Sector sizes as powers of two, 9 for 512 and 6 for 64; they must change with kSector and
  // kMiniSector.
  put16(out, 30, 9);
  put16(out, 32, 6);
  put32(out, 44, fat_sectors);
  put32(out, 48, first_dir);
  put32(out, 56, kMiniCutoff);
  put32(out, 60, minifat_sectors > 0 ? first_minifat : kEnd);
  put32(out, 64, minifat_sectors);
  put32(out, 68, kEnd);
  // The FAT occupies sectors 0 upwards, so slot i simply holds i.
  for (std::uint32_t i = 0; i < 109; ++i) put32(out, 76 + 4 * i, i < fat_sectors ? i : kFree);

  // FAT: its own sectors, then one chain each for the directory, mini FAT and mini stream.
  std::vector<std::uint32_t> fat(std::size_t(fat_sectors) * (kSector / 4), kFree);
  for (std::uint32_t i = 0; i < fat_sectors; ++i) fat[i] = kFatSector;
  auto chain = [&fat](std::uint32_t first, std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) fat[first + i] = i + 1 < count ? first + i + 1 : kEnd;
  };
  chain(first_dir, dir_sectors);
  chain(first_minifat, minifat_sectors);
  chain(first_mini, mini_sectors);
  for (std::size_t i = 0; i < fat.size(); ++i) put32(out, sector_at(0) + 4 * i, fat[i]);

  // Mini FAT: one chain per stream, in the order the streams were laid down.
  std::vector<std::uint32_t> minifat(std::size_t(minifat_sectors) * (kSector / 4), kFree);
  for (const DirEntry& e : b.entries) {
    if (e.type != kStream) continue;
    // A stream of 130 bytes starting at mini sector 5 links 5 to 6 and 6 to 7, then 7 holds kEnd;
    // an empty stream gets no links.
    const std::uint32_t count = (e.size + kMiniSector - 1) / kMiniSector;
    for (std::uint32_t i = 0; i < count; ++i) {
      minifat[e.start + i] = i + 1 < count ? e.start + i + 1 : kEnd;
    }
  }
  for (std::size_t i = 0; i < minifat.size(); ++i)
    put32(out, sector_at(first_minifat) + 4 * i, minifat[i]);
  std::copy(b.mini_stream.begin(), b.mini_stream.end(),
            out.begin() + std::ptrdiff_t(sector_at(first_mini)));

  // Directory; the root entry owns the mini stream. Unused slots stay empty entries.
  b.entries[0].start = mini_sectors > 0 ? first_mini : kEnd;
  b.entries[0].size = std::uint32_t(b.mini_stream.size());
  for (std::size_t i = 0; i < std::size_t(dir_sectors) * 4; ++i) {
    const std::size_t at = sector_at(first_dir) + 128 * i;
    // Set before the bounds check, since a zero link in an unused slot would point at the root
    // entry.
    put32(out, at + 68, kNone);
    put32(out, at + 72, kNone);
    put32(out, at + 76, kNone);
    if (i >= b.entries.size()) continue;
    const DirEntry& e = b.entries[i];
    for (std::size_t c = 0; c < e.name.size(); ++c) put16(out, at + 2 * c, std::uint8_t(e.name[c]));
    // Length in bytes with the terminator: 12 for "F-ZOR".
    put16(out, at + 64, std::uint32_t(2 * (e.name.size() + 1)));
    out[at + 66] = e.type;
    out[at + 67] = 1;  // black
    put32(out, at + 68, e.left);
    put32(out, at + 72, e.right);
    put32(out, at + 76, e.child);
    put32(out, at + 116, e.type == kStorage ? 0 : e.start);
    put32(out, at + 120, e.size);
  }
  return out;
}

}  // namespace zortana::tools
