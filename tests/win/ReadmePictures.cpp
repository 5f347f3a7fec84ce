/*
 * Reads the pictures folder from the environment; an unset or empty variable fails the test and
 * returns an empty string.
 */
#include "tests/win/ReadmePictures.h"

#include <gtest/gtest.h>

#include <cstdlib>

std::string ReadmePicturesFolder() {
    const char* folder = std::getenv("PINWALL_PICTURES_FOLDER");
    if (!folder || !*folder) {
        ADD_FAILURE() << "PINWALL_PICTURES_FOLDER names no folder: run make pictures";
        return "";
    }
    std::string path = folder;
    if (path.back() != '\\' && path.back() != '/') path += '\\';
    return path;
}
