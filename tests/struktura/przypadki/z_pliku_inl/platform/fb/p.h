/*
 * Declares and completes the empty struct P in one place.
 */
#pragma once
struct P {};
