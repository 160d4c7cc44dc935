// Both promptkit.so and its scripted stand-in export exactly the nine entries,
// and the real one fails cleanly when there is no display.
#include <elf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/library.h"
#include "promptkit/promptkit.h"

namespace {

const std::string realLibrary = std::string(NUMIDOR_DIST_DIR) + "/promptkit.so";

// Binary mode keeps each byte as it is on disk. A file that cannot be opened gives an empty
// string, which the size check in definedDynamicSymbols then reports.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The defined global symbols of a shared library's dynamic symbol table.
std::set<std::string> definedDynamicSymbols(const std::string& path) {
  // The header, section and symbol pointers below all point into this string, so it must stay
  // alive and unchanged until the names are copied into the set.
  const std::string file = readFile(path);
  std::set<std::string> names;
  // The size is tested first, so the magic number and the class byte are read only from a file
  // long enough to hold a whole header.
  if (file.size() < sizeof(Elf64_Ehdr) || file.compare(0, 4, ELFMAG) != 0 ||
      file[EI_CLASS] != ELFCLASS64) {
    // A fatal assertion cannot be used in a function that returns a value, so the failure is
    // recorded and an empty set goes back.
    ADD_FAILURE() << path << " is not a 64-bit ELF file";
    return names;
  }
  const auto* header = reinterpret_cast<const Elf64_Ehdr*>(file.data());
  // Offsets in the headers count from the start of the file, so they are added to the data pointer
  // as they stand.
  const auto* sections = reinterpret_cast<const Elf64_Shdr*>(file.data() + header->e_shoff);
  for (int i = 0; i < header->e_shnum; ++i) {
    if (sections[i].sh_type != SHT_DYNSYM) continue;
    // For a symbol table, sh_link is the index of the section that holds its names.
    const Elf64_Shdr& strings = sections[sections[i].sh_link];
    const auto* symbols = reinterpret_cast<const Elf64_Sym*>(file.data() + sections[i].sh_offset);
    // An Elf64_Sym takes 24 bytes, so a section of 240 bytes holds 10 symbols.
    const size_t count = sections[i].sh_size / sizeof(Elf64_Sym);
    for (size_t k = 0; k < count; ++k) {
      const int bind = ELF64_ST_BIND(symbols[k].st_info);
      // Undefined symbols are imports, not exports. Weak ones count, because the loader offers
      // them to other modules as it does global ones.
      if (symbols[k].st_shndx == SHN_UNDEF || (bind != STB_GLOBAL && bind != STB_WEAK)) continue;
      names.insert(file.data() + strings.sh_offset + symbols[k].st_name);
    }
  }
  return names;
}

TEST(PromptKitExports, ExactlyTheNineEntries) {
  const std::set<std::string> nine(std::begin(numidor::promptKitEntryNames),
                                   std::end(numidor::promptKitEntryNames));
  // The set drops duplicates, so a size of nine also proves that no name is listed twice.
  ASSERT_EQ(nine.size(), 9u);
  for (const std::string& path : {realLibrary, std::string(PROMPTKIT_SCRIPTED_SO)}) {
    const auto library = numidor::loadLibrary(path);
    ASSERT_NE(library.handle, nullptr) << library.error;
    for (const char* name : numidor::promptKitEntryNames) {
      EXPECT_NE(numidor::findEntry(library.handle, name), nullptr) << path << ": " << name;
    }
    // The lookups above find a missing name; this exact comparison also finds an extra one, such
    // as a helper left visible.
    EXPECT_EQ(definedDynamicSymbols(path), nine) << path;
  }
}

// Without a display every entry gives its failure value and the process goes on.
TEST(PromptKitExports, NoDisplayGivesFailureValues) {
  const auto library = numidor::loadLibrary(realLibrary);
  ASSERT_NE(library.handle, nullptr) << library.error;
  auto entry = [&](const char* name) { return numidor::findEntry(library.handle, name); };
  // A looked-up symbol carries no type, so each cast must name the typedef that matches its entry;
  // the compiler cannot notice a mismatch.
  const auto msgBox = reinterpret_cast<MsgBoxFn>(entry("MsgBox"));
  const auto inputBox = reinterpret_cast<InputBoxFn>(entry("InputBox"));
  const auto textBox = reinterpret_cast<TextBoxFn>(entry("TextBox"));
  const auto htmlBox = reinterpret_cast<HtmlBoxFn>(entry("HtmlBox"));
  const auto browserBox = reinterpret_cast<BrowserBoxFn>(entry("BrowserBox"));
  const auto colorBox = reinterpret_cast<ColorBoxFn>(entry("ColorBox"));
  const auto fileOpenBox = reinterpret_cast<FileOpenBoxFn>(entry("FileOpenBox"));
  const auto fileSaveBox = reinterpret_cast<FileSaveBoxFn>(entry("FileSaveBox"));
  const auto folderBox = reinterpret_cast<FolderBoxFn>(entry("FolderBox"));

  // A null member means the variable is unset. The rows try the headless flag against a named
  // display, then no DISPLAY, an empty one, and one that names a server expected not to exist.
  const struct {
    const char* headless;
    const char* display;
  } environments[] = {{"1", ":0"}, {nullptr, nullptr}, {nullptr, ""}, {nullptr, ":4093"}};
  // The rows run in one process on the same loaded library, so a failure in one round must leave
  // the entries usable in the next.
  for (const auto& env : environments) {
    if (env.headless != nullptr) {
      setenv("NUMIDOR_HEADLESS", env.headless, 1);
    } else {
      unsetenv("NUMIDOR_HEADLESS");
    }
    if (env.display != nullptr) {
      setenv("DISPLAY", env.display, 1);
    } else {
      unsetenv("DISPLAY");
    }
    const std::string where = std::string("DISPLAY=") + (env.display ? env.display : "(none)");
    EXPECT_EQ(msgBox("Info:", "texte", 4), 0) << where;
    EXPECT_STREQ(inputBox("Titre", "Question", "12"), "") << where;
    // EXPECT_STREQ tells null from the empty text, so these lines also check that a failing text
    // entry returns a real pointer.
    EXPECT_STREQ(textBox(500, 400, "TextBox", "a\r\nb"), "") << where;
    EXPECT_EQ(htmlBox(800, 600, "Page", "<html>"), 0) << where;
    EXPECT_EQ(browserBox(800, 600, "Page", ""), 0) << where;
    EXPECT_EQ(colorBox(255), -1) << where;
    EXPECT_STREQ(fileOpenBox("Ouvrir", "/tmp/a.txt", "Texte|*.txt"), "") << where;
    EXPECT_STREQ(fileSaveBox("Enregistrer", "a.txt", "Texte|*.txt"), "") << where;
    EXPECT_STREQ(folderBox("Dossier", "/tmp/"), "") << where;
  }
}

}  // namespace
