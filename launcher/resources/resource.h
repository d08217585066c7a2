// Resource numbers of the launcher. The numbers are fixed: the code, the
// resource script and the other programs' expectations meet on them.
#ifndef RUVO_LAUNCHER_RESOURCES_RESOURCE_H
#define RUVO_LAUNCHER_RESOURCES_RESOURCE_H

// Icons
#define IDI_RUVO 128

// Dialogs
#define IDD_LAUNCHER 129

// Controls of the launcher window (the OK button is IDOK)
#define IDC_LAUNCHER_EDIT 1000
#define IDC_LAUNCHER_LIST 1021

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
