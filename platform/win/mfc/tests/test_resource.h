// Resource ids of the class library's window tests.
#pragma once

#define IDD_PLAIN 100
#define IDC_PLAIN_BUTTON 1010
#define IDC_PLAIN_STATIC 1011
