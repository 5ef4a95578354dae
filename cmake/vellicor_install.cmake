# `cmake --install build/<preset> --prefix P` lays out the game:
#   P/bin/vellicor
#   P/share/vellicor/   the data root the program finds beside its bin/
#                       (engine/core/paths.h): shaders/, data/, the generated
#                       pictures and sounds under assets/generated/, the
#                       reference pictures under docs/reference/, and the
#                       two faces the game registers (game_assets/game_fonts.h)
# The generated content is written into the source tree by the build, so
# install after building.
include(GNUInstallDirs)

install(TARGETS vellicor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(vellicor_data_dir ${CMAKE_INSTALL_DATADIR}/vellicor)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/shaders DESTINATION ${vellicor_data_dir})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data DESTINATION ${vellicor_data_dir})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/generated DESTINATION ${vellicor_data_dir}/assets
        PATTERN ".content_stamp" EXCLUDE)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/reference DESTINATION ${vellicor_data_dir}/docs)

# The faces, where the font registry looks under the data root: the title
# face at its npm path (fetched by scripts/setup, absent when npm could not
# fetch it), RocknRoll One at the asset path the game names it by (its
# Debian file is the registry's fallback where the package is installed).
# Each travels with its licence; a missing face falls back to DejaVu Sans.
set(title_face_dir third_party_content/node_modules/@fontsource/cormorant-unicase)
install(FILES ${PROJECT_SOURCE_DIR}/${title_face_dir}/files/cormorant-unicase-latin-700-normal.woff
        DESTINATION ${vellicor_data_dir}/${title_face_dir}/files OPTIONAL)
install(FILES ${PROJECT_SOURCE_DIR}/${title_face_dir}/LICENSE DESTINATION ${vellicor_data_dir}/${title_face_dir}
        OPTIONAL)
install(FILES /usr/share/fonts/truetype/rocknroll/RocknRollOne-Regular.ttf
        DESTINATION ${vellicor_data_dir}/assets/fonts RENAME rocknroll_one_regular.ttf OPTIONAL)
install(FILES /usr/share/doc/fonts-rocknroll/copyright DESTINATION ${vellicor_data_dir}/assets/fonts
        RENAME rocknroll_one_regular.copyright OPTIONAL)
