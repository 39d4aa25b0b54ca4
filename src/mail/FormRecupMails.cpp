#include "mail/FormRecupMails.h"

FormRecupMails::FormRecupMails(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Récupération des e-mails"));
}
