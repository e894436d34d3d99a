/*
 * Supplies the empty struct P, once per translation unit.
 */
#pragma once
struct P {};
