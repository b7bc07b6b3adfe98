// Text encoding rules of the layer. Files hold 8-bit text: a string that is valid UTF-8 is
// taken as UTF-8, anything else as Windows-1252 (the usual code page of Dutch text files made
// on Windows). These helpers need no display.
#pragma once

#include <string>
#include <string_view>

bool AfxIsUtf8(std::string_view bytes);

// Upper- or lower-cases text in its own encoding, accented letters included.
std::string AfxChangeCase(std::string_view bytes, bool upper);

// The text as UTF-8, whatever its encoding: the form in which texts of either encoding can be
// compared with each other.
std::string AfxToUtf8(std::string_view bytes);
// UTF-8 text in Windows-1252; false when a character has no place there.
bool AfxToWindows1252(std::string_view utf8, std::string& out);

// The form in which the search compares texts: UTF-8, upper case, and letters without their
// accents or diaereses ("Crème" and "creme" both become "CREME"). With umlautAsE, Ä, Ö and Ü
// become AE, OE and UE instead, as German writes them without the dots.
std::string AfxFoldForSearch(std::string_view bytes, bool umlautAsE = false);
// Whether the text holds an Ä, Ö or Ü (either case, either encoding).
bool AfxHasUmlaut(std::string_view bytes);
