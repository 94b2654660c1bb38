// The Qt headers of the window tests, precompiled once.
#pragma once

#include <QApplication>
#include <QPainter>
#include <QString>
#include <QTest>
#include <QWidget>
