/*
 * Gives P as a complete but empty type, without further includes.
 */
#pragma once
struct P {};
