/*
 * Defines the empty type P, with a guard against repeated inclusion.
 */
#pragma once
struct P {};
