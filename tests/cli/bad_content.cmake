# Every game screen runs on a data root of damaged files
# (cmake/run_bad_content_root.cmake): no crash, no hang, a warning a file.
foreach(scene menu/main_menu map/parchment_canvas combat/combat_ui_state tavern/tavern_hub
              guild_hall/guild_hall dev/recruit_board dungeon/post_apoc_dungeon_view
              crafting/procedural_sword_forge crafting/procedural_mold_editor
              crafting/molten_side_pour_scene crafting/molten_pouring_flow
              crafting/molten_liquid_cell)
  string(REPLACE "/" "_" name ${scene})
  add_test(NAME cli.bad_content_${name}
           COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:vellicor> -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
                   -DROOT=${CMAKE_BINARY_DIR}/bad_content_roots/${name} -DSCENE=scenes/${scene}
                   -P ${PROJECT_SOURCE_DIR}/cmake/run_bad_content_root.cmake)
  set_tests_properties(cli.bad_content_${name} PROPERTIES TIMEOUT 300
                       ENVIRONMENT "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/cli_user_data")
endforeach()
