#pragma once
// The mail-retrieval window. Only its loading and unloading exist yet.

#include <QWidget>

class FormRecupMails : public QWidget {
  Q_OBJECT

 public:
  explicit FormRecupMails(QWidget* parent = nullptr);
};
