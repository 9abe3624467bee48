# Menu view and feature-window host: the main menu and its groups, the one
# host of every feature window, programmable keys and action slots.
target_sources(deskscreens PRIVATE MenuView.cpp MenuScreen.cpp)
