/* Eight documents written at once on eight threads: each thread opens,
 * writes and ends an invoice of its own, invoice-1.ps to invoice-8.ps.
 *
 *   threads
 *
 * The library's state is the calling thread's: each thread names its own
 * output and sets its own modes, and nothing it sets is seen by another.
 * No lock is needed. */
#define _POSIX_C_SOURCE 200809L
#include <pthread.h>
#include <stdio.h>

#include <veldris.h>

#define DOCUMENTS 8

struct invoice {
  int number;
  int ok; /* set by the thread: 1 when its document was written whole */
};

static void *write_invoice(void *argument) {
  struct invoice *invoice = argument;
  char name[32], title[32], line[64];
  int item;

  /* This thread's output name; the main thread's or another's is not
   * touched. */
  snprintf(name, sizeof name, "invoice-%d.ps", invoice->number);
  snprintf(title, sizeof title, "Invoice %d", invoice->number);
  ps_set_output(name);
  if (!ps_init(0, 1, title, "threads.c", "2026-12-22", "Accounts", NULL, NULL, 0)) return NULL;

  ps_page_comment(title);
  ps_set_precision(2); /* for this thread's documents only */
  ps_font("Helvetica", 20, 0);
  ps_text(72, 720, 'l', title);
  ps_font("Courier", 11, 0);
  for (item = 1; item <= 10 + invoice->number; ++item) {
    snprintf(line, sizeof line, "item %2d  %3d x %6.2f", item, item % 4 + 1,
             item * 1.25 * invoice->number);
    ps_text(72, 680 - 14 * item, 'l', line);
  }
  ps_setgray(0.1 * invoice->number);
  ps_filled_rectangle(400, 600, 400 + 15 * invoice->number, 700);
  ps_end(1);
  invoice->ok = ps_error == PS_OK;
  return NULL;
}

int main(void) {
  pthread_t threads[DOCUMENTS];
  struct invoice invoices[DOCUMENTS];
  int i, failed = 0;

  for (i = 0; i < DOCUMENTS; ++i) {
    invoices[i].number = i + 1;
    invoices[i].ok = 0;
    if (pthread_create(&threads[i], NULL, write_invoice, &invoices[i]) != 0) {
      fprintf(stderr, "threads: cannot start thread %d\n", i + 1);
      return 1;
    }
  }
  for (i = 0; i < DOCUMENTS; ++i) {
    pthread_join(threads[i], NULL);
    if (!invoices[i].ok) {
      fprintf(stderr, "threads: invoice %d was not written\n", invoices[i].number);
      failed = 1;
    }
  }
  return failed;
}
