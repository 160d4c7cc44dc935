// Start-up.
#include "numidor/core/start_up.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "common/atomic_file.h"
#include "common/display_mode.h"
#include "common/program_dir.h"
#include "numidor/core/conventions.h"
#include "numidor/core/draw_database.h"
#include "numidor/core/main_screen.h"
#include "numidor/core/report.h"

namespace numidor {

void buildMenuBar(Numidor& n) {
  MenuBar& bar = n.menuBar;
  bar.runtimeError = [&n](int number, const std::string& message) { runtimeErrorBox(n, number, message, ""); };
  menuSetFont(bar, "segoeui.ttf", 16);
  menuSetTextOffsetY(bar, -1);
  menuSetUnderlineOffset(bar, 1);
  menuSetStyle(bar, 0, -1, -1, -1);
  menuSetDropMargin(bar, 10);
  menuSetTextPadding(bar, 30);
  bar.menuDefinitions = menuDefinition(n.menu);
  bar.definitionPos = 0;
  menuBuild(bar);
}

namespace {

bool envIs(const char* name, const char* value) {
  const char* v = std::getenv(name);
  return v != nullptr && std::string(v) == value;
}

int startAndRun(Numidor& n) {
  // The raster context shows nothing until the window is started below.
  gfx::createContext();
  if (!enterProgramDir()) {
    std::cerr << "numidor: cannot enter the program folder\n";
    return 1;
  }
  n.folder = programDir();
  // A save killed in its write leaves its temporary file: SIGTERM and SIGINT
  // remove it, and what a SIGKILL left (ours, or a calculator's under
  // "Listes") goes now.
  removeTempFileOnSignals();
  removeStaleTempFiles(n.folder);
  n.instantWaits = envIs("NUMIDOR_INSTANT_WAITS", "1");

  const PromptKitBinding binding = bindPromptKit(n.folder / promptKitFileName);
  if (!binding.criticalError.empty()) {
    std::cerr << "Critical Error: " << binding.criticalError << "\n";
    return 1;
  }
  n.promptKit = binding.kit;
  n.random.seed(static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  pause(n, 1);

  gfx::StartOptions options;
  options.title = windowTitle;
  if (!gfx::start(options)) {
    std::cerr << "numidor: no window could be opened\n";
    return 1;
  }
  gfx::setWindowTitle(windowTitle);

  pause(n, 1);
  htmlBox(n, reportWidth, reportHeight, "Autour de Numidor...", welcomePage());
  readOptimFile(n);
  const std::string word = readBaseFile(n);
  loadAtStartUp(n, word);

  newScreen(1040, 580);
  gfx::clear(screenBlue);
  gfx::centerWindow();
  buildMenuBar(n);

  menuLoop(n);
  return 0;
}

}  // namespace

int runNumidor(const MenuTable& menu) {
  if (displayMode() == DisplayMode::missing) {
    std::cerr << noDisplayLine("numidor") << "\n";
    return 1;
  }
  // The context is large (the draw tables), so it lives on the heap.
  auto n = std::make_unique<Numidor>();
  n->menu = menu;
  int code = 0;
  try {
    code = startAndRun(*n);
  } catch (const EndProgram& end) {
    code = end.exitCode;
  }
  gfx::stop();
  return code;
}

}  // namespace numidor
