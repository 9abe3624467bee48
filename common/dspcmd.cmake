# DSP driver command records: check the board's 32-bit layout at build time.
add_test(NAME dspcmd_board_layout
  COMMAND ${PHONE_TEST_ISOLATE} ${CMAKE_C_COMPILER} -m32 -ffreestanding -std=c11 -Wall -Wextra -Werror -fsyntax-only
          -I${CMAKE_CURRENT_SOURCE_DIR}/include ${CMAKE_CURRENT_SOURCE_DIR}/tests/DspCmdBoardLayout.c)
set_tests_properties(dspcmd_board_layout PROPERTIES LABELS unit RESOURCE_GROUPS cpu:${PHONE_CPU_CORE})
