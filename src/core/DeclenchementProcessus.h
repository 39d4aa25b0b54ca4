#pragma once
// Entry point of the automatic processes for the screens that raise their
// triggers. The process engine is not built yet: a trigger is recorded, so
// that the screens' side of it is in place and can be checked.

#include <QList>
#include <QString>
#include <QStringList>

// The company, contact and text the processes of the next trigger act on
// are the model's process context (ContexteEcrans::processus), which the
// caller sets before DeclencherProcessus.

// The triggers of the automatic processes, as the process table stores them
// (its column of the trigger holds the number).
enum class Declencheur : int {
  MailRecu = 0,
  EmissionMail = 1,
  AppelIdentifie = 2,
  ChangementCategorie = 3,
  AnniversaireClient = 4,
  ElementFinancier = 5,
  SaisieRapide = 6,
  ImpressionDocument = 7,
};

// Runs the active processes of the trigger for the typed text.
void DeclencherProcessus(Declencheur declencheur, const QString& texte);

// The labels of the triggers, item n for trigger n (MailRecu ...
// ImpressionDocument).
const QStringList& ListeDeclencheurs();

// A trigger raised, with the context it was raised in.
struct AppelProcessus {
  int declencheur = 0;
  QString texte;
  qint64 numSoc = 0;
  qint64 numContact = -1;
  QString parametre;
};
// The triggers raised since the process started or since Oublier.
const QList<AppelProcessus>& AppelsProcessus();
void OublierAppelsProcessus();
