/*
 * Holds one empty struct, P, and includes nothing itself.
 */
#pragma once
struct P {};
