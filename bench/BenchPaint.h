#pragma once
// The paint step shared by the benchmark programs.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "BenchMaps.h"
#include "MapPainter.h"

namespace {

// One 1920x1080 view at 100 % right of the main idea, painted per iteration.
inline void paintView1080(benchmark::State& state, LargePage& big)
{
    QImage img(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    const QPointF c = big.page->centerTopic(true)->rect().center() + QPointF(700, 0);
    const QRectF area(c - QPointF(960, 540), QSizeF(1920, 1080));
    for (auto _ : state) {
        QPainter p(&img);
        p.translate(-area.topLeft());
        MapPainter::draw(&p, big.page, area, 0, &big.view);
    }
    state.counters["drawn"] = MapPainter::lastVisited();
}

} // namespace
