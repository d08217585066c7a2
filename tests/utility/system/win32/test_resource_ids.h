// Numbers of the test program's string resources.
#ifndef TESTS_UTILITY_SYSTEM_WIN32_TEST_RESOURCE_IDS_H
#define TESTS_UTILITY_SYSTEM_WIN32_TEST_RESOURCE_IDS_H

#define IDS_TEST_255 100
#define IDS_TEST_256 101
#define IDS_TEST_257 102
#define IDS_TEST_512 103
#define IDS_TEST_SHORT 104
#define IDS_TEST_MISSING 999

#endif
