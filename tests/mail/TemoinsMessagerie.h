#pragma once
// Stands for the mail worker in the inbox's tests: records the retrieval and
// the filing it is asked for, in order.

#include <QStringList>
#include <QWidget>

class TemoinRecupMails : public QWidget {
  Q_OBJECT

 public:
  static inline QStringList appels;

 public Q_SLOTS:
  void LireMails() { appels << QStringLiteral("LireMails"); }
  void MAJbaseCourrier() { appels << QStringLiteral("MAJbaseCourrier"); }
};
