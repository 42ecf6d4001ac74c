// A fresh temporary working directory for one test: the program resolves
// veritabani.json against the working directory, so each test gets its own.
#pragma once

#include <gtest/gtest.h>

#include <csignal>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace yanitor::test {

class GeciciKlasor : public ::testing::Test {
  protected:
    void SetUp() override {
        onceki_ = std::filesystem::current_path();
        const auto* bilgi = ::testing::UnitTest::GetInstance()->current_test_info();
        klasor_ = std::filesystem::temp_directory_path() /
                  ("yanitor-" + std::string(bilgi->test_suite_name()) + "-" + bilgi->name() + "-" +
                   std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::remove_all(klasor_);
        std::filesystem::create_directories(klasor_);
        std::filesystem::current_path(klasor_);
    }
    void TearDown() override {
        std::filesystem::current_path(onceki_);
        std::error_code yoksay;
        std::filesystem::remove_all(klasor_, yoksay);
    }

    static std::string oku(const std::filesystem::path& yol) {
        std::ifstream dosya(yol, std::ios::binary);
        return {std::istreambuf_iterator<char>(dosya), {}};
    }
    static void yaz(const std::filesystem::path& yol, const std::string& icerik) {
        std::ofstream(yol, std::ios::binary) << icerik;
    }
    // A text as the program writes it to a file: the platform's line ends.
    static std::string satirlar(std::string_view metin) {
#ifdef _WIN32
        std::string sonuc;
        for (const char c : metin) c == '\n' ? sonuc += "\r\n" : sonuc += c;
        return sonuc;
#else
        return std::string(metin);
#endif
    }
    // The names in the folder, e.g. to find left-over temporary files. The
    // lock file that every writer of veritabani.json takes is meant to stay
    // and is left out.
    std::vector<std::string> klasordekiler() const {
        std::vector<std::string> adlar;
        for (const auto& g : std::filesystem::directory_iterator(klasor_))
            if (g.path().filename() != "veritabani.json.lock")
                adlar.push_back(g.path().filename().string());
        std::sort(adlar.begin(), adlar.end());
        return adlar;
    }

    std::filesystem::path klasor_;

  private:
    std::filesystem::path onceki_;
};

#ifndef _WIN32
// A file size limit makes every write past it fail, as a full disk would,
// even for root.
class DosyaBoyutuSiniri {
  public:
    explicit DosyaBoyutuSiniri(rlim_t bayt) {
        getrlimit(RLIMIT_FSIZE, &onceki_);
        eski_isleyici_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit yeni = onceki_;
        yeni.rlim_cur = bayt;
        setrlimit(RLIMIT_FSIZE, &yeni);
    }
    ~DosyaBoyutuSiniri() {
        setrlimit(RLIMIT_FSIZE, &onceki_);
        std::signal(SIGXFSZ, eski_isleyici_);
    }

  private:
    rlimit onceki_{};
    void (*eski_isleyici_)(int) = nullptr;
};

#endif

}  // namespace yanitor::test
