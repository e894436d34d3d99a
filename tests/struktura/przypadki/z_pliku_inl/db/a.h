/*
 * Defines A before including db/a.inl, which therefore sees the complete type.
 */
#pragma once
#include "platform/fb/p.h"
struct A {};
#include "db/a.inl"
