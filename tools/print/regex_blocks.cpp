// The blocks Boost.Regex's matcher backtracks in, kept by each thread for
// itself.  The matcher takes a block at every search and gives it back at
// the end; the library keeps the blocks given back in one cache that all
// threads share, and with several lexing threads nearly all the time goes
// to fighting over it (some 60% of a run with eight).  The module, loaded
// before the library in the lookup of its callers' symbols, defines the
// two functions the matcher calls for them.  Only for the versions whose
// compiled library has them: in those where Boost.Regex is a header, the
// cache is the header's own and this defines nothing.
#include <boost/version.hpp>

#if BOOST_VERSION >= 106500 && BOOST_VERSION < 107600
#include <boost/regex/config.hpp>

#include <cstddef>
#include <new>

namespace boost {
namespace BOOST_REGEX_DETAIL_NS {

namespace {

// Every block, the library's and these alike, is one ::operator new of the
// library's block size, so either may free the other's.
struct Blocks {
  static constexpr std::size_t kKept = 16;
  void *kept[kKept];
  std::size_t count = 0;
  ~Blocks() {
    while (count) ::operator delete(kept[--count]);
  }
};
thread_local Blocks blocks;

}  // namespace

__attribute__((visibility("default"))) void *BOOST_REGEX_CALL get_mem_block() {
  Blocks &own = blocks;
  return own.count ? own.kept[--own.count] : ::operator new(BOOST_REGEX_BLOCKSIZE);
}

__attribute__((visibility("default"))) void BOOST_REGEX_CALL put_mem_block(void *block) {
  Blocks &own = blocks;
  if (own.count < Blocks::kKept)
    own.kept[own.count++] = block;
  else
    ::operator delete(block);
}

}  // namespace BOOST_REGEX_DETAIL_NS
}  // namespace boost
#endif
