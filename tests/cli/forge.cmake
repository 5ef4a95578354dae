# The forge screen's command-line checks.
vellicor_cli_test(NAME headless_procedural_sword_forge
                  ARGS --headless --scene scenes/crafting/procedural_sword_forge --frames 30)
vellicor_cli_test(NAME render_screenshot_procedural_sword_forge
                  ARGS render screenshot --scene scenes/crafting/procedural_sword_forge
                       --out ${CMAKE_BINARY_DIR}/procedural_sword_forge.png --size 800x600 --frames 3
                  PASS_REGEX "screenshot: wrote .*800x600")
foreach(state held finished broken)
  vellicor_cli_test(NAME render_screenshot_forge_${state}
                    ARGS render screenshot --scene scenes/dev/forge_${state}
                         --out ${CMAKE_BINARY_DIR}/forge_${state}.png --size 1280x720 --frames 3
                    PASS_REGEX "screenshot: wrote .*1280x720")
endforeach()

# The screen suites: every case passes, each by its exact name with nothing
# after it, in run order ('.' is the line break), then the verdict.
set(forge_hold_cases
    "hold interaction API exists"
    "press locks location without striking"
    "release captures radial power and strikes once"
    "quick release still produces a light physical impact"
    "only the initiating pointer can release"
    "touch cancellation discards the pending blow"
    "reconfigure cancels active hold"
    "finish cannot consume a pending held strike")
list(TRANSFORM forge_hold_cases PREPEND "\\[PASS\\] ")
list(TRANSFORM forge_hold_cases APPEND ".")
string(JOIN "" forge_hold_regex ${forge_hold_cases})
vellicor_cli_test(NAME verify_procedural_sword_forge_hold ARGS verify procedural_sword_forge_hold
                  PASS_REGEX "${forge_hold_regex}PROCEDURAL_SWORD_FORGE_HOLD_VERIFICATION: PASS")

set(forge_scene_cases
    "pre-tree configuration is preserved"
    "prototype exposes fixed-view flat and edge striking"
    "edge mode changes strike physics without rotating the picture"
    "edge mode control is large and close to the billet"
    "strike mode cannot change while power is charging"
    "edge hold previews downward compression in the unchanged planform view"
    "edge release presses the silhouette inward and draws the point"
    "default strike visibly moves more metal"
    "designed outline remains a fixed visible reference"
    "freeform UI exposes no sweet spots or requested force"
    "holding steel opens the radial gauge without striking"
    "held strike obeys pointer ownership and cancellation"
    "character reacts to force and damage rather than correctness"
    "finish preserves the blade without judgmental UI")
list(TRANSFORM forge_scene_cases PREPEND "\\[PASS\\] ")
list(TRANSFORM forge_scene_cases APPEND ".")
string(JOIN "" forge_scene_regex ${forge_scene_cases})
vellicor_cli_test(NAME verify_procedural_sword_forge_scene ARGS verify procedural_sword_forge_scene
                  PASS_REGEX "${forge_scene_regex}PROCEDURAL_SWORD_FORGE_SCENE_VERIFICATION: PASS")
