#pragma once

#include "algorithm/chart_walk.h"
#include "algorithm/layout.h"

#include <QString>

// The walk told in words: what the selection stands on and where it leads.
// Written keeps the symbols' own texts ("je b > max", "max := b"), for the
// status line and a braille display; Spoken says operators as words
// ("je b větší než max?", "max dostane hodnotu b"), for a screen reader's
// voice, which skips or misreads the signs.
enum class ChartWords { Written, Spoken };

// "Rozhodování: je b > max. Ano vede na příkaz max := b, ne vede na
// rozhodování je c > max." or "Spojnice z příkazu f := 1 do rozhodování je n > 1."
QString ChartPlaceText(const ChartWalk &walk, ChartPlace place, ChartWords words);

// A connector of the layout: "Spojka 1, pokračuje ve druhém sloupci." or
// "Spojka 1, navazuje na první sloupec."
QString ConnectorText(const ExampleLayout &layout, int symbol);

// A move of the selection: the place reached, after the connector it
// passed where the move went on in another column.
QString ChartMoveText(const ChartWalk &walk, const ExampleLayout &layout, ChartPlace from, ChartPlace to,
                      ChartWords words);
