// The C++ face, veldris.hpp, built as a program of C++17 and once more of
// C++20 would build it, warnings as errors.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>
#if __cplusplus >= 202002L
#include <span>
#endif

#include "veldris.hpp"

namespace {

bool contains(const std::string &text, const std::string &part) {
  return text.find(part) != std::string::npos;
}

bool ended(const std::string &document) {
  return document.size() > 2 && document.compare(document.size() - 2, 2, "\x04 ") == 0 &&
         contains(document, "%%Trailer\n");
}

struct Refused {};  // what a sink of the tests throws

}  // namespace

TEST(CppDocument, TextsAndPointsReachTheDocument) {
  std::string bytes;
  {
    veldris::document doc([&](std::string_view block) {
      bytes.append(block);
      return true;
    });
    ASSERT_TRUE(doc.is_open());
    // Views that do not end where their text does.
    std::string_view words = "Hello, world";
    doc.text(72, 700, 'l', words.substr(0, 5));
    doc.font(std::string("Helvetica-Bold-Extra").substr(0, 14), 20);
    doc.paragraph(words.substr(7), 10, 0, 72, 600, 12, 300, 'j', words.substr(0, 5));
    const std::vector<ps_point> vector = {{1, 2}, {3, 4}};
    const std::array<ps_point, 3> array = {{{5, 6}, {7, 8}, {9, 10}}};
    const ps_point plain[] = {{11, 12}, {13, 14}, {15, 16}};
    doc.polyline(vector);
    doc.polyline(array, true);
    doc.clip_polygon(plain);
    doc.polyline({{17, 18}, {19, 20}});
#if __cplusplus >= 202002L
    doc.rpolyline(std::span<const ps_point>(vector));
#else
    doc.rpolyline(vector);
#endif
    doc.call(ps_setlinewidth, 2.5);
    EXPECT_EQ(doc.last_error(), PS_OK);
  }
  EXPECT_TRUE(ended(bytes));
  EXPECT_TRUE(contains(bytes, "(Hello)  72.000 700.000 l \n")) << bytes;
  EXPECT_TRUE(contains(bytes, "/Helvetica-Bold ssf\n"));
  EXPECT_FALSE(contains(bytes, "Hello, world"));
  EXPECT_TRUE(contains(bytes, "[\n3.000 4.000 \n]\n1 1.000 2.000 p\n"));
  EXPECT_TRUE(contains(bytes, "[\n7.000 8.000 9.000 10.000 \n]\n2 5.000 6.000 p\n"));
  EXPECT_TRUE(contains(bytes, "13.000 14.000 15.000 16.000 \n]\n2 11.000 12.000"));
  EXPECT_TRUE(contains(bytes, "[\n19.000 20.000 \n]\n1 17.000 18.000 p\n"));
  EXPECT_TRUE(contains(bytes, "[\n1.000 2.000 3.000 4.000 \n]\n2 rp\n"));
  EXPECT_TRUE(contains(bytes, "2.500 sl\n"));
  EXPECT_EQ(ps_state.sink, nullptr);  // the program's own setting again
}

TEST(CppDocument, FailuresInTheErrorWord) {
  std::string bytes;
  veldris::document doc([&](std::string_view block) {
    bytes.append(block);
    return true;
  });
  doc.font("Two words", 12);
  EXPECT_EQ(doc.last_error(), PS_ERR_ARGUMENT);
  doc.setgray(0.5);
  EXPECT_EQ(doc.last_error(), PS_OK);
  // A NUL inside a text: refused whole, nothing written.
  using namespace std::string_literals;
  EXPECT_EQ(doc.text(1, 2, 'l', "cut\0here"s), 0);
  EXPECT_EQ(doc.last_error(), PS_ERR_ARGUMENT);
  // The word tells of the latest call alone.
  doc.set_fill(1);
  EXPECT_EQ(doc.last_error(), PS_OK);
  doc.end();
  EXPECT_FALSE(doc.is_open());
  EXPECT_FALSE(contains(bytes, "cut"));
  EXPECT_FALSE(contains(bytes, "Two words"));
}

TEST(CppDocument, ExceptionsWhenAskedFor) {
  std::string bytes;
  veldris::document doc(
      [&](std::string_view block) {
        bytes.append(block);
        return true;
      },
      {}, veldris::errors::exceptions);
  try {
    doc.font("Two words", 12);
    FAIL() << "no exception";
  } catch (const veldris::error &e) {
    EXPECT_EQ(e.code(), PS_ERR_ARGUMENT);
    EXPECT_STREQ(e.what(), "veldris: an argument outside its allowed set");
  }
  // The document goes on.
  EXPECT_TRUE(doc.is_open());
  EXPECT_EQ(doc.text(72, 72, 'l', "still here"), 1);
  EXPECT_THROW(doc.call(ps_set_orientation, 612.0, 792.0, 1), veldris::error);
  doc.end();
  EXPECT_TRUE(contains(bytes, "(still here)"));
  EXPECT_TRUE(ended(bytes));
}

TEST(CppDocument, UnwindingEndsTheDocument) {
  std::string bytes;
  try {
    veldris::document doc([&](std::string_view block) {
      bytes.append(block);
      return true;
    });
    doc.text(72, 700, 'l', "before the exception");
    throw std::runtime_error("the program's own");
  } catch (const std::runtime_error &) {
  }
  EXPECT_EQ(ps_state.is_open, 0);
  EXPECT_TRUE(ended(bytes));
  EXPECT_TRUE(contains(bytes, "(before the exception)"));
  EXPECT_TRUE(contains(bytes, "showpage\n"));
}

TEST(CppDocument, SinkThatRefusesOrThrows) {
  // A refusal is PS_ERR_WRITE; an exception of the sink's comes back to
  // the program, after the call that wrote the block, as it was thrown.
  {
    veldris::document doc([](std::string_view) { return false; });
    doc.end();
    EXPECT_EQ(doc.last_error(), PS_ERR_WRITE);
  }
  {
    veldris::document doc([](std::string_view) { return false; }, {}, veldris::errors::exceptions);
    try {
      doc.end();
      FAIL() << "no exception";
    } catch (const veldris::error &e) {
      EXPECT_EQ(e.code(), PS_ERR_WRITE);
    }
  }
  {
    veldris::document doc([](std::string_view) -> bool { throw Refused(); }, {},
                          veldris::errors::exceptions);
    std::string long_text(70000, 'x');
    EXPECT_THROW(doc.show(long_text), Refused);
    EXPECT_THROW(doc.setgray(0), veldris::error);
  }
  EXPECT_EQ(ps_state.is_open, 0);
}

TEST(CppDocument, OutputNamesAndTheHeader) {
  char pattern[] = "/tmp/veldris-cpp-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::string dir = pattern;
  {
    veldris::box figure{10, 20, 110.5, 220};
    veldris::document_info info;
    info.title = "A figure";
    info.eps = true;
    info.header_box = &figure;
    veldris::document doc(dir + "/figure.eps", info, veldris::errors::exceptions);
    doc.rectangle(20, 30, 100, 200);
  }
  std::ifstream in(dir + "/figure.eps", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string eps = text.str();
  EXPECT_EQ(eps.rfind("%!PS-Adobe-2.0 EPSF-1.2\n%%Title: A figure\n", 0), 0u) << eps;
  EXPECT_TRUE(contains(eps, "%%BoundingBox: 10 20 111 220\n%%HiResBoundingBox: 10.000 20.000 "
                            "110.500 220.000\n"));
  EXPECT_TRUE(ended(eps));

  // A name the library refuses: no document.
  try {
    veldris::document doc("prn:two words", {}, veldris::errors::exceptions);
    FAIL() << "no exception";
  } catch (const veldris::error &e) {
    EXPECT_EQ(e.code(), PS_ERR_ARGUMENT);
  }
  veldris::box unused{0, 0, 1, 1};
  veldris::document_info with_box;
  with_box.header_box = &unused;
  veldris::document missing(dir + "/no/such/dir.ps", with_box);
  EXPECT_FALSE(missing.is_open());
  EXPECT_EQ(missing.last_error(), PS_ERR_NOT_OPEN);
  EXPECT_EQ(ps_state.header_bbox_set, 0);  // no later document finds the box
  ps_set_output(nullptr);
  std::filesystem::remove_all(dir);
}
