#pragma once
// Entry point of the automatic processes for the screens that raise their
// triggers. The engine lives in the automation folder, which hands it here
// when it registers (core does not include it); until then a trigger runs
// nothing.

#include <QString>
#include <QStringList>
#include <functional>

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

// What the processes of one trigger act on, handed by the caller that raises
// it (nothing of an earlier trigger carries over).
struct ContexteDeclenchement {
  // The company the processes act on.
  qint64 numSoc = 0;
  // The contact, -1 for none.
  qint64 numContact = -1;
  // The text the processes' parameters are matched against: the document
  // type, the mail's subject, the template sent.
  QString parametre;
};

// Runs the active processes of the trigger in its context, for the typed text.
void DeclencherProcessus(Declencheur declencheur, const ContexteDeclenchement& contexte,
                         const QString& texte = QString());

// The engine: (trigger index, typed text, context).
using MoteurProcessus = std::function<void(int declencheur, const QString& texte, const ContexteDeclenchement& contexte)>;
// nullptr: no engine, a trigger runs nothing.
void DefinirMoteurProcessus(MoteurProcessus moteur);

// The labels of the triggers, item n for trigger n (MailRecu ...
// ImpressionDocument).
const QStringList& ListeDeclencheurs();
