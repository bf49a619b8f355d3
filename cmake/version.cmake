# Every form of the program's version, from the project's one version: the
# version record (file version 1.1.0.0, product version 1.1), the about box's
# label (Ver1.10: minor and patch written together, as the program has always
# shown it), the release archive's name and its readme.
if(PROJECT_VERSION_MINOR GREATER 9 OR PROJECT_VERSION_PATCH GREATER 9)
  message(FATAL_ERROR "The label VerX.YZ holds one digit for the minor version and one for the "
                      "patch: ${PROJECT_VERSION} cannot be shown that way.")
endif()
set(TINTFRAME_VERSION ${PROJECT_VERSION})
set(TINTFRAME_FILE_VERSION
    "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
set(TINTFRAME_PRODUCT_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")
set(TINTFRAME_VERSION_LABEL
    "For Windows Ver${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}${PROJECT_VERSION_PATCH}")
