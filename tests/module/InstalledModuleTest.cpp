// Where libzorrt says its module lies: the build's M-ZOR.so for the build tree's library,
// and <libdir>/zortana/M-ZOR.so beside any other copy of it, found from where that copy
// was loaded (a moved prefix, a prefix reached through a symbolic link). Each copy of the
// tests' libzorrt is loaded on its own, with nothing else of zorrt linked in.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

using InstalledModuleFn = fs::path (*)();
// zortana::runtime::installed_module(), as the tests' libzorrt exports it (its result is a
// std::string underneath, which tags the name with the string's ABI).
constexpr const char* kSymbol = "_ZN7zortana7runtime16installed_moduleB5cxx11Ev";

fs::path ask(const fs::path& library) {
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    ADD_FAILURE() << "dlopen " << library << ": " << dlerror();
    return {};
  }
  auto fn = reinterpret_cast<InstalledModuleFn>(dlsym(handle, kSymbol));
  if (fn == nullptr) {
    ADD_FAILURE() << library << " has no " << kSymbol;
    return {};
  }
  return fn();  // the copy stays loaded: its runtime lives until the process ends
}

class InstalledModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("zortana-installed-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }

  // A prefix with a copy of the library in lib/<multiarch>, as a package lays it out.
  fs::path install_copy(const fs::path& prefix) {
    const fs::path libdir = prefix / "lib" / "x86_64-linux-gnu";
    fs::create_directories(libdir / "zortana");
    fs::copy_file(ZORRT_PATH, libdir / "libzorrt.so.1");
    return libdir;
  }

  fs::path root;
};

TEST_F(InstalledModuleTest, TheBuildTreesLibraryNamesTheBuildsModule) {
  EXPECT_EQ(ask(ZORRT_PATH), fs::canonical(MZOR_PATH));
}

TEST_F(InstalledModuleTest, AnInstalledCopyNamesTheModuleInItsZortanaFolder) {
  const fs::path libdir = fs::canonical(install_copy(root / "usr"));
  EXPECT_EQ(ask(libdir / "libzorrt.so.1"), libdir / "zortana" / "M-ZOR.so");
}

TEST_F(InstalledModuleTest, APrefixReachedThroughALinkNamesTheRealFolder) {
  const fs::path libdir = fs::canonical(install_copy(root / "opt"));
  fs::create_directory_symlink(root / "opt", root / "link");
  EXPECT_EQ(ask(root / "link" / "lib" / "x86_64-linux-gnu" / "libzorrt.so.1"),
            libdir / "zortana" / "M-ZOR.so");
}

}  // namespace
