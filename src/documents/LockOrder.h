#pragma once
// The one order in which every writer of stock, balances, points and
// statistics takes its row locks: posting, settlement of a kept counter
// sale, its void, reversal, top-up and its reversal, points redemption.
// Two units that follow it may wait for each other but never deadlock; a
// writer that needs fewer kinds of rows skips steps and keeps the order of
// the rest.
//
//  1. Account   the account's closing lock, shared (books::holdShared or
//               holdOpen), before any row.
//  2. Product   kucun rows, in product order.
//  3. Warehouse ckkucun rows, in product then warehouse order.
//  3a. Customer the sales lines' totals by customer (dwxiaoshou), in a
//               statement of their own, before the counter and the rest of
//               the statistics: no writer takes it after those.
//  4. Counter   the kind's document counter (bianhao). A posting whose
//               number is in the counter's form claims its serial first
//               (a transaction lock on the serial, tried and never waited
//               for, except by the kinds whose numbers run without gaps,
//               which wait holding rows of 1 to 3 only: Numbering.h) and
//               moves the counter only after its
//               other rows, statistics included, so that the counter is
//               held from there to the commit alone; those statistics rows
//               are written only under their products' locks (2).
//  5. Statistics the sales statistics by product (spxs*, spxsfenxi).
//  5a. Bookings  the bookings' summaries, by month (mingxiyue) and then by
//               day (mingxiri), each by code and period.
//               A posting may take it before its statistics: those rows
//               are written only under their products' locks (2).
//  6. Partner   the partner's balances (danwei).
//  7. Handler   the handler's performance (ygyeji).
//  8. Member    the member's spending, points and card value (hy).
//  9. Kept days the period lists' key bounds by day and hour (jianfanwei):
//               a settlement merges its rows' spans last, in one
//               statement, by table and span; and the insert of movement,
//               sales or cost rows widens the spans already kept that its
//               rows fall into (data/KeptDays.h), under the products'
//               locks (2). Only rows of an ended span (an older time, a
//               clock set back) meet a kept one, so ordinary postings take
//               none of these rows; two late writers of the same span may
//               still meet there out of order, which the unit's rerun on a
//               deadlock covers.
//
// The rows of 3a to 8 are held from their statement to the commit, so a
// posting writes them last, each in a statement of its own in this order.
// A document's own rows (its lines, journal, ledger, movement and card
// payment rows) are shared with no other document and may be written at any
// point; a reversal claims its journal row first, so that a second reversal
// of the same document waits there before it takes anything else. A return
// taken over from a sale holds that sale's journal row (shared) at the same
// point, before its products, so that the sale's reversal and the return's
// posting meet there and one sees the other; a counter return holds it
// alone, so that two returns of one sale meet there too.
