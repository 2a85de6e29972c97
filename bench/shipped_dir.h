// A temporary directory holding copies of the shipped assets/ and data/, made
// the working directory for as long as the object lives, as the game expects
// to be run where both are.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class ShippedDir {
  public:
    explicit ShippedDir(const std::filesystem::path &source) {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "pvbench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        path_ = pattern;
        std::error_code ec;
        fs::copy(source / "assets", path_ / "assets", fs::copy_options::recursive, ec);
        if (!ec) fs::copy(source / "data", path_ / "data", fs::copy_options::recursive, ec);
        if (!ec) fs::current_path(path_, ec);
        ok_ = !ec;
    }
    ~ShippedDir() {
        std::error_code ec;
        if (path_.empty()) return;
        std::filesystem::current_path("/", ec);
        std::filesystem::remove_all(path_, ec);
    }
    ShippedDir(const ShippedDir &) = delete;
    ShippedDir &operator=(const ShippedDir &) = delete;
    bool ok() const { return ok_; }

  private:
    std::filesystem::path path_;
    bool ok_ = false;
};
