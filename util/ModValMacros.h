// The marks of a live tunable constant: M(v) and M1(v) .. M9(v), all alike.
// Each is an expression of v's type (an integer, a floating-point value, or
// const char* for a string literal) that reads the value edited into the
// source file once Alt+R reparsed it. The short names would clash with
// anything, so no header includes this one, and a source file that marks
// constants includes it after all its other headers.
#pragma once

#include "util/ModValSite.h"

#define TANDRY_MODVAL_TEXT2(x) #x
#define TANDRY_MODVAL_TEXT(x) TANDRY_MODVAL_TEXT2(x)
// Path, line, a comma and a number unique in the translation unit.
#define TANDRY_MODVAL_ID __FILE__ TANDRY_MODVAL_TEXT(__LINE__) "," TANDRY_MODVAL_TEXT(__COUNTER__)
#define TANDRY_MODVAL(v) \
    (::Tandry::ModValSite<::Tandry::ModValIdText(TANDRY_MODVAL_ID), ::Tandry::ModValValueType<decltype(v)>>::Get(v))

#define M(v) TANDRY_MODVAL(v)
#define M1(v) TANDRY_MODVAL(v)
#define M2(v) TANDRY_MODVAL(v)
#define M3(v) TANDRY_MODVAL(v)
#define M4(v) TANDRY_MODVAL(v)
#define M5(v) TANDRY_MODVAL(v)
#define M6(v) TANDRY_MODVAL(v)
#define M7(v) TANDRY_MODVAL(v)
#define M8(v) TANDRY_MODVAL(v)
#define M9(v) TANDRY_MODVAL(v)
