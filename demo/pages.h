// The demonstration pages and the emblem that every document carries.
#pragma once

void draw_logo(double scale, double x, double y);

void test_graphics();
void test_text();
void test_line_printer();
void test_looping();
void test_pixel_lock();
void test_dash_patterns();
void test_fill_patterns();
void test_inverted_y();
