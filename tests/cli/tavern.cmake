# The tavern hub and the guild hall open by their paths and run headless;
# with a data root that holds no pictures they still run (missing files warn).
vellicor_cli_test(NAME tavern_hub ARGS --headless --scene scenes/tavern/tavern_hub --frames 120)
vellicor_cli_test(NAME tavern_guild_hall ARGS --headless --scene scenes/guild_hall/guild_hall
                  --frames 120)
vellicor_cli_test(NAME tavern_hub_without_content ARGS --headless --data-dir tests/cli
                  --scene scenes/tavern/tavern_hub --frames 120 PASS_REGEX "tavern_room")
