/*
 * Defines P, an empty struct that depends on no other header.
 */
#pragma once
struct P {};
