#include <gtest/gtest.h>
#include "simkernel/Kernel.h"
TEST(Kernel, Placeholder) { KernelReset(); EXPECT_EQ(KernelLoadModule("kt_provider", nullptr), 0); KernelReset(); }
