// The optional libraries (HarfBuzz, fontconfig, libpng, libjpeg, zlib),
// bound the first time a call needs one, so that a program that never
// loads a font or reads an image never loads them: HarfBuzz alone brings
// in a dozen shared objects, about a millisecond of every start.
//
// Each library's functions are a table, declared with a list of their
// names, each entry given the table's name:
//
//   #define VELDRIS_PNG(X, T) X(T, png_sig_cmp) X(T, png_read_info) ...
//   VELDRIS_OPTIONAL_LIBRARY(Png, png_library, VELDRIS_PNG)
//
// which declares the table (struct Png, a pointer per function, of the
// function's own type), its accessor (png_library(): the bound table, or
// nullptr when the library cannot be loaded), and, in namespace veldris,
// a constant of each function's name and type that calls through the
// table.  The library's code so calls png_read_info(...) as the library's
// manual writes it, and the calls check nothing: the entry points that
// lead to them (loading a font, reading an image) ask the accessor first
// and refuse when it gives nullptr.
//
// The accessor is defined in a file of its own room: with the library's
// SONAME given by the build, by VELDRIS_LOAD_LIBRARY, which fills the
// table by dlopen and dlsym the first time it is asked for; without one
// (a library found only as a static archive, or loading turned off), by
// VELDRIS_LINK_LIBRARY, whose table holds the functions linked in the
// ordinary way.
//
// A bound table is the process's, as the dynamic linker's own bindings
// are: filled once, under the C++ runtime's guard of a function's static,
// before any thread can read it, and never changed or unloaded after, so
// that no thread's calls can see another's.  It holds no state of a
// document.
#pragma once

#include "core/always_inline.h"

namespace veldris {

// Opens the shared object soname and puts the address of each of the
// count functions names in slots; false, with the object closed again,
// when it or one of them is missing.
bool bind_library(const char *soname, const char *const *names, void **slots, int count);

// A call through the table of accessor, with the parameters of the
// function itself, so that its arguments convert as in a direct call.
template <typename Table, const Table *(*accessor)(), typename Slot, Slot Table::*member>
struct Forward;
template <typename Table, const Table *(*accessor)(), typename R, typename... P,
          R (*Table::*member)(P...)>
struct Forward<Table, accessor, R (*)(P...), member> {
  static VELDRIS_INLINE R call(P... p) { return (accessor()->*member)(p...); }
};

}  // namespace veldris

#define VELDRIS_LIBRARY_SLOT(Table, name) decltype(&::name) name;
#define VELDRIS_LIBRARY_NAME(Table, name) #name,
#define VELDRIS_LIBRARY_DIRECT(Table, name) &::name,
#define VELDRIS_LIBRARY_CALL(Table, name) \
  inline constexpr auto name = &Table##Call<decltype(&::name), &Table::name>::call;

// In namespace veldris, outside any other.
#define VELDRIS_OPTIONAL_LIBRARY(Table, accessor, LIST)         \
  struct Table {                                                \
    LIST(VELDRIS_LIBRARY_SLOT, Table)                           \
  };                                                            \
  const Table *accessor();                                      \
  template <typename Slot, Slot Table::*member>                 \
  using Table##Call = Forward<Table, accessor, Slot, member>;   \
  LIST(VELDRIS_LIBRARY_CALL, Table)

// The accessor's definition, in namespace veldris, in one of two ways:
// bound from the shared object soname the first time it is asked for, or
// the functions as linked.
#define VELDRIS_LOAD_LIBRARY(Table, accessor, LIST, soname)                       \
  const Table *accessor() {                                                       \
    struct Bound {                                                                \
      Table table;                                                                \
      bool ok;                                                                    \
    };                                                                            \
    static const Bound bound = [] {                                               \
      static const char *const names[] = {LIST(VELDRIS_LIBRARY_NAME, Table)};     \
      constexpr int count = sizeof(names) / sizeof(names[0]);                     \
      static_assert(sizeof(Table) == count * sizeof(void *), "one name a slot"); \
      Bound b{};                                                                  \
      void *slots[count];                                                         \
      b.ok = bind_library(soname, names, slots, count);                           \
      if (b.ok) __builtin_memcpy(&b.table, slots, sizeof(slots));                 \
      return b;                                                                   \
    }();                                                                          \
    return bound.ok ? &bound.table : nullptr;                                     \
  }
#define VELDRIS_LINK_LIBRARY(Table, accessor, LIST)            \
  const Table *accessor() {                                    \
    static constexpr Table table = {LIST(VELDRIS_LIBRARY_DIRECT, Table)}; \
    return &table;                                             \
  }
