#include "pv_test.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace pvtest {

TempDir::TempDir() {
    old_cwd_ = fs::current_path().string();
    std::string pattern = (fs::temp_directory_path() / "plumvault-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    fs::current_path(path_);
    fs::create_directory("data");
    fs::create_directory("assets");
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::current_path(old_cwd_, ec);
    fs::remove_all(path_, ec);
}

static void copy_tree(const std::string &name) {
    fs::copy(source_path(name), name,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

void copy_shipped_assets() { copy_tree("assets"); }
void copy_shipped_data() { copy_tree("data"); }

std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void write_file(const std::string &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string source_path(const std::string &relative) {
    return std::string(PV_SOURCE_DIR) + "/" + relative;
}

} // namespace pvtest
