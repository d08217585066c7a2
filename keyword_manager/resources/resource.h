// Resource numbers of the keyword manager. The numbers are fixed: the code
// and the resource script meet on them.
#ifndef RUVO_KEYWORD_MANAGER_RESOURCES_RESOURCE_H
#define RUVO_KEYWORD_MANAGER_RESOURCES_RESOURCE_H

// The main frame: icon, menu, accelerators, toolbar bitmap and title string
#define IDR_MAINFRAME 128

// Dialogs
#define IDD_ABOUTBOX 100
#define IDD_COMMAND_EDIT 129
#define IDD_FILTER_LIST 207
#define IDD_EXPANSION 231
#define IDD_HEALTH_CHECK 234

// Controls of the command view (and the filter list's list view, 1001)
#define IDC_COMMAND_LIST 1001
#define IDC_KEYWORD_EDIT 1002
#define IDC_COMMENT_EDIT 1003
#define IDC_PATH_EDIT 1004
#define IDC_ARGS_EDIT 1005
#define IDC_KEYWORD_LABEL 1012
#define IDC_PATH_LABEL 1013
#define IDC_ARGS_LABEL 1014
#define IDC_COMMENT_LABEL 1015
#define IDC_FILTER_LIST 1001
// The About box's text
#define IDC_ABOUT_TEXT 1016
// The shortcut expansion dialog: the proposals, and the selected one's
// fields before and after
#define IDC_EXPANSION_LIST 1001
#define IDC_BEFORE_EDIT 1002
#define IDC_AFTER_EDIT 1004
#define IDC_BEFORE_GROUP 1017
#define IDC_AFTER_GROUP 1018
// The health check dialog: the state of the check, its findings, the
// option and the buttons
#define IDC_HEALTH_STATUS 1040
#define IDC_HEALTH_PROGRESS 1041
#define IDC_HEALTH_LIST 1042
#define IDC_HEALTH_REMOTE 1043
#define IDC_HEALTH_SELECT 1044
#define IDC_HEALTH_EXPAND 1045
#define IDC_HEALTH_RESTART 1046
#define IDC_HEALTH_CANCEL 1047

// Commands
#define ID_ITEM_NEW 205
#define ID_ITEM_DELETE 206
#define ID_VIEW_FILTERS 209
#define ID_NO_RECENT_FILE 227
#define ID_EXPAND_ALL 229
#define ID_EXPAND_SELECTED 232
#define ID_DELETE_HISTORY 233
#define ID_HEALTH_CHECK 235
#define ID_FILE_MRU_FIRST 4096
#define ID_FILE_NEW 57600
#define ID_FILE_OPEN 57601
#define ID_FILE_SAVE 57603
#define ID_FILE_SAVE_AS 57604
#define ID_APP_ABOUT 57664
#define ID_APP_EXIT 57665
#define ID_VIEW_TOOLBAR 59392
#define ID_VIEW_STATUS_BAR 59393

// Strings (besides the commands' prompts, which carry the commands' numbers)
#define IDS_IDLE_MESSAGE 57345

#endif
