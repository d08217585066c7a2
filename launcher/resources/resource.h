// Resource numbers of the launcher. The numbers are fixed: the code, the
// resource script and the other programs' expectations meet on them.
#ifndef RUVO_LAUNCHER_RESOURCES_RESOURCE_H
#define RUVO_LAUNCHER_RESOURCES_RESOURCE_H

// Icons
#define IDI_RUVO 128

// Dialogs and property pages
#define IDD_KEY_PAGE 106
#define IDD_LAUNCHER 129
#define IDD_ADD_COMMAND 207
#define IDD_RESULT_SEARCH_PAGE 209
#define IDD_MISC_PAGE 210

// Controls of the launcher window (the OK button is IDOK)
#define IDC_LAUNCHER_EDIT 1000
#define IDC_LAUNCHER_LIST 1021

// Controls of the add-command dialog (OK and Cancel are IDOK and IDCANCEL)
#define IDC_ADD_PATH 1003
#define IDC_ADD_ARGS 1005
#define IDC_ADD_KEYWORD_LABEL 1006
#define IDC_ADD_PATH_LABEL 1007
#define IDC_ADD_ARGS_LABEL 1008
#define IDC_ADD_COMMENT_LABEL 1009
#define IDC_ADD_KEYWORD 1019
#define IDC_ADD_COMMENT 1020

// Controls of the key page
#define IDC_KEY_HOTKEY 1004
#define IDC_KEY_HOTKEY_ENABLE 1022
#define IDC_KEY_BINDINGS 1023
#define IDC_KEY_ADD 1024
#define IDC_KEY_REMOVE 1026
#define IDC_KEY_CUSTOMIZE_ENABLE 1027
#define IDC_KEY_RESET 1028
#define IDC_KEY_UP 1030
#define IDC_KEY_DOWN 1031
#define IDC_KEY_OPERATION 1020
#define IDC_KEY_BINDING_KEY 1032

// Controls of the result-search page
#define IDC_SEARCH_MAX_RESULT 1025
#define IDC_SEARCH_MAX_MEMORY 1026
#define IDC_SEARCH_MAX_DEPTH 1027

// Controls of the miscellaneous page
#define IDC_MISC_SAVE_ON_RUN 1010
#define IDC_MISC_SAVE_ON_ADD 1011
#define IDC_MISC_SAVE_BY_TIME 1012
#define IDC_MISC_SAVE_MINUTES 1013
#define IDC_MISC_SHOW_TASK_ICON 1018
#define IDC_MISC_NO_LOAD_ICON 1022

// Menus
#define IDR_TRAY_MENU 201

// Commands, from the tray menu and the system menu
#define ID_KEYWORD_EDIT 203
#define ID_SETTINGS 204
#define ID_APP_EXIT 57665

// Strings
#define IDS_APP_TITLE 128
#define IDS_KEY_COLUMN 129
#define IDS_OPERATION_COLUMN 130
#define IDS_NO_PARENT_FOLDER 131
#define IDS_NOT_A_FOLDER 132
#define IDS_NOT_A_FILE_OR_FOLDER 133
#define IDS_NO_FILE_DIALOG 134
#define IDS_SETTINGS_CAPTION 135
#define IDS_OP_STEP_EXPLORER_MODE 136
#define IDS_OP_STEP_COMMAND_LAUNCHER_MODE 137
#define IDS_OP_STEP_IN 138
#define IDS_OP_STEP_OUT 139
#define IDS_OP_OPEN_ITEM 140
#define IDS_OP_OPEN_ITEM_FOLDER 141
#define IDS_OP_EXPLORER_ITEM_FOLDER 142
#define IDS_OP_SEND_TO_FILE_DIALOG 143
#define IDS_OP_ADD_COMMAND 144
#define IDS_OP_RELOAD 145
#define IDS_HOTKEY_RETRY 146

#endif
