// idealgas: the simulation in a window.  The slot files live in the current
// directory unless --dir or --data-dir names another; `idealgas --help` lists
// the options.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "boxview/BoxView.h"
#include "boxview/Intro.h"
#include "boxview/ViewLayout.h"
#include "control/Program.h"
#include "model/GasState.h"
#include "screen/Canvas.h"
#include "desktop/DataDir.h"
#include "desktop/Fit.h"
#include "screen/Fonts.h"
#include "screen/Keyboard.h"
#include "slots/Slots.h"
#include "texts/Texts.h"
#include "desktop/SdlEvents.h"
#include "desktop/SdlKeyboard.h"
#include "desktop/SdlViewWindow.h"
#include "desktop/SdlWindow.h"

using namespace idealgas;

namespace {

// main has to keep to the statuses promised here: a refused command line or slot directory ends
// through Refuse, while fonts, the window or the box view that cannot be set up end with 1. A new
// exit path needs its line in this text too.
const char* const Footer =
    "Exit status:\n"
    "  0 the program was ended (Esc or the window closed), 1 no window could be opened\n"
    "  or the fonts cannot be read, 2 a wrong command line or a slot directory that\n"
    "  cannot be used.\n"
    "\n"
    "Files:\n"
    "  A digit key during a run stores the state in the slot file save0.dat ...\n"
    "  save9.dat (a state after experiments that a slot cannot hold in the lab file\n"
    "  save0.lab ... save9.lab), in the current directory unless --dir or --data-dir\n"
    "  names another; the load prompt reads the slots from there.  The data directory\n"
    "  is $XDG_DATA_HOME/idealgas, or ~/.local/share/idealgas when XDG_DATA_HOME is\n"
    "  not set; it is created when the program starts with --data-dir, as the\n"
    "  desktop's menu entry starts it.\n"
    "\n"
    "Environment:\n"
    "  IDEALGAS_LANG  de, en, fr or es: the language of the screens when --lang is not given";

// Returns the status instead of exiting, so main can write "return Refuse(...)" and its locals are
// still destroyed in order.
int Refuse(const std::string& why) {
  std::fprintf(stderr, "idealgas: %s\n(idealgas --help lists the options)\n", why.c_str());
  return cli::UsageStatus;
}

}  // namespace

// An exception that nothing here handles (out of memory, say) ends the program through
// std::terminate, with its message: the end wanted for it.
// NOLINTNEXTLINE(bugprone-exception-escape)
int main(int argc, char** argv) {
  CLI::App app{"A gas of hard spheres in a cubic box, simulated collision by collision: the\n"
               "kinetic energies of the molecules against the Maxwell-Boltzmann distribution.\n"
               "The program is keyboard-driven and shows its screen in a window.",
               "idealgas"};
  app.footer(Footer);
  cli::AddHelpAndVersion(app);
  // CLI11 binds these strings by reference and fills them during app.parse, so they must outlive
  // the parse. Whether an option was given is read from its count(), not from an empty string.
  std::string dirText, langText;
  CLI::Option* dirOpt =
      app.add_option("--dir", dirText, "directory of the slot files (default: .); it must exist")
          ->option_text("DIR");
  CLI::Option* dataDirOpt =
      app.add_flag("--data-dir")
          ->description("the slot files in the user's data directory (see below)");
  CLI::Option* langOpt =
      app.add_option("--lang", langText, cli::LanguageHelp)->option_text("de|en|fr|es");
  CLI::Option* boxOpt = app.add_flag("--box")->description(
      "open the box view beside the window: the molecules in their box, their speeds\n"
      "and the measurements, with pause (Space), single events (.) and slow motion (+ -)");
  std::string layoutText;
  CLI::Option* layoutOpt =
      app.add_option("--box-layout", layoutText,
                     "the box view's layout: standard, 960 x 960 pixels, compact, 720 x 760\n"
                     "(a smaller box, shorter plots) for small displays, or auto (the\n"
                     "default): the standard layout where the display has room for it beside\n"
                     "the window (or below it), else the compact one where it has room for\n"
                     "that, else the standard one, running off the display's edge")
          ->option_text("auto|standard|compact");
  std::string scaleText;
  CLI::Option* scaleOpt =
      app.add_option("--scale", scaleText,
                     "the screen in full screen (F11 or Alt+Enter): fill, as large as it fits\n"
                     "(the default), or whole, at the largest whole multiple of 640 x 480\n"
                     "that fits; the window opens at a whole multiple either way")
          ->option_text("fill|whole");
  std::string coloursText;
  CLI::Option* coloursOpt =
      app.add_option("--colours", coloursText,
                     "the box view's colour scale of the molecules' energies: standard, from\n"
                     "blue through green to red (the default), or safe, from dark blue through\n"
                     "green to pale yellow, told apart with red-green colour blindness too;\n"
                     "the view's key s switches between them")
          ->option_text("standard|safe");
  // Kept as text so that ChooseSeed judges the number and words the refusal, rather than CLI11's
  // conversion.
  std::string seedText;
  CLI::Option* seedOpt =
      app.add_option("--seed", seedText,
                     "seed of the random generator: the same gas at every start (default:\n"
                     "the clock, a new gas every time)")
          ->option_text("N");
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {  // --help, --version
    // CLI::Success derives from CLI::ParseError, so this handler has to stand first; otherwise
    // --help would end in Refuse. app.exit prints the requested text and returns 0.
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    // Goes through Refuse and not app.exit, which would return CLI11's own error code instead of
    // the usage status.
    return Refuse(e.what());
  }
  if (dirOpt->count() && dataDirOpt->count()) return Refuse("give --dir or --data-dir, not both");
  Language lang = Language::German;
  std::string error;
  uint64_t seed = 0;
  // A null pointer tells the chooser that the option is absent; a given text is passed on as
  // typed.
  if (!cli::ChooseSeed(seedOpt->count() ? &seedText : nullptr, seed, error)) return Refuse(error);
  if (!cli::ChooseLanguage(langOpt->count() ? &langText : nullptr, lang, error))
    return Refuse(error);
  ScaleMode fullScreen = ScaleMode::Fill;
  if (scaleOpt->count()) {
    if (auto mode = ScaleModeFromName(scaleText))
      fullScreen = *mode;
    else
      return Refuse("--scale '" + scaleText + "': the scale is fill or whole");
  }
  EnergyScale colours = EnergyScale::Standard;
  if (coloursOpt->count()) {
    // "standard" passes both tests and leaves the default in place; any other word is refused.
    if (coloursText == "safe")
      colours = EnergyScale::Safe;
    else if (coloursText != "standard")
      return Refuse("--colours '" + coloursText + "': the colour scale is standard or safe");
  }
  // The layouts the view may take, the one preferred first.
  std::vector<ViewLayoutKind> layouts = {ViewLayoutKind::Standard, ViewLayoutKind::Compact};
  // "auto" changes nothing and leaves both layouts as candidates, whereas a named layout leaves a
  // list of one, so there is nothing to choose. The word is checked even without --box.
  if (layoutOpt->count()) {
    if (layoutText == "standard")
      layouts = {ViewLayoutKind::Standard};
    else if (layoutText == "compact")
      layouts = {ViewLayoutKind::Compact};
    else if (layoutText != "auto")
      return Refuse("--box-layout '" + layoutText +
                    "': the box view's layout is auto, standard or compact");
  }
  std::filesystem::path slotDir = ".";
  if (dirOpt->count()) {
    slotDir = dirText;
    if (!cli::CheckSlotDir(slotDir, error)) return Refuse(error);
  } else if (dataDirOpt->count()) {
    // getenv gives null for an unset variable, and both results are handed on unchecked for
    // UserDataDir to judge.
    slotDir = UserDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), error);
    // An empty path means that no data directory could be named. It is tested first, so
    // MakeDataDir never gets an empty path, and either failure is refused with the text in error.
    if (slotDir.empty() || !MakeDataDir(slotDir, error)) return Refuse(error);
  }

  auto gs = std::make_unique<GasState>();  // all zero at the start
  auto cv = std::make_unique<Canvas>();

  // The stroke font may be missing: its texts then fall back to the bitmap
  // font.  Without the bitmap font no text could be shown at all.
  auto fonts = std::make_unique<Fonts>();
  if (!LoadFonts(*fonts, error)) {
    std::fprintf(stderr, "idealgas: %s\n%s\n", error.c_str(), GraphicsNotInitialized);
    return 1;
  }
  // The canvas holds a plain pointer while fonts keeps the ownership. The window and the view are
  // declared further down and so are destroyed before the fonts.
  cv->FontData = fonts.get();

  std::unique_ptr<SdlWindow> window = SdlWindow::Open(*cv, error, fullScreen);
  if (!window) {
    std::fprintf(stderr, "idealgas: %s\n%s\n", error.c_str(), GraphicsNotInitialized);
    return 1;
  }
  // SDL's one event queue, dealt to the window, its keyboard and the box view.
  SdlEvents events(*window);
  SdlKeyboard kb(events);
  Services sv{*cv, kb, slotDir};
  sv.Lang = lang;
  sv.ViewScale = colours;
  // Captures nothing, so it depends on no local of main. A failed store is only reported here and
  // does not end the run; a successful one prints nothing.
  sv.SlotStored = [](const SlotStore& store) {
    if (store.Failure != StoreFailure::None)
      std::fprintf(stderr, "idealgas: %s\n", StoreFailureText(store).c_str());
  };

  // Declared outside the if because sv.View is a plain pointer to it that must stay valid through
  // RunProgram. Coming after window and events, it is also destroyed before them.
  std::unique_ptr<SdlViewWindow> view;
  if (boxOpt->count()) {
    // German is the last branch, so a language without a title of its own gets the German one.
    const char* title = lang == Language::English   ? "idealgas \u2013 box"
                        : lang == Language::French  ? "idealgas \u2013 bo\u00eete"
                        : lang == Language::Spanish ? "idealgas \u2013 caja"
                                                    : "idealgas \u2013 Box";
    // sizes runs parallel to layouts, so the index that view->Chosen() returns fits both. With
    // "auto" the sizes are 960 x 960 and 720 x 760, and an index of 1 picks the compact layout.
    std::vector<ViewSize> sizes(layouts.size());
    for (size_t k = 0; k < layouts.size(); ++k)
      sizes[k] = {LayoutOf(layouts[k]).Width, LayoutOf(layouts[k]).Height};
    view = SdlViewWindow::Create(*window, events, sizes, title, error);
    if (!view) {
      std::fprintf(stderr, "idealgas: %s\n", error.c_str());
      return 1;
    }
    // Known only once the view exists, and needed before the intro is drawn, which takes its
    // layout from here.
    sv.BoxLayout = LayoutOf(layouts[size_t(view->Chosen())]);
    // The view draws on a canvas of its own, which needs the font pointer before the intro puts
    // text on it.
    view->Canvas().FontData = fonts.get();
    // Before the first run the view says what it will show and lists its keys.
    DrawBoxViewIntro(view->Canvas(), sv.BoxLayout, TextsOf(lang));
    view->Present();
    sv.View = view.get();
  }

  // Normally the status is RunProgram's return value. A ProgramEnd instead unwinds from wherever
  // it was thrown inside the run, and the status it carries becomes the exit status, with main's
  // locals destroyed as usual.
  try {
    return RunProgram(*gs, sv, seed);
  } catch (const ProgramEnd& end) {  // the window was closed
    return end.Status;
  }
}
