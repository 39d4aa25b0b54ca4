#pragma once
// What the quick panel's lists read from the database, as plain rows: the
// widgets of the panel only show them.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class Base;

namespace DonneesPanneau {

// A planned action of the day, with the name of its company ("" without).
struct ActionDuJour {
  QString num;
  QString detail;
  QString dateEvenement;
  QString societe;
};
// The actions of that day planned for the user or for everybody ("Tous"),
// planned after they were created, in order of time.
QList<ActionDuJour> ActionsDuJour(Base& base, const QDate& jour, const QString& utilisateur);

struct Message {
  QString contenu;
  QString nomExpediteur;
  QString emailExpediteur;
  QString nomDestinataire;
  QString emailDestinataire;
  QString sujet;
  QString numSoc;
};
std::optional<Message> LireMessage(Base& base, int numero);

// The names of the document templates, in alphabetical order, empty ones left out.
QStringList NomsModeles(Base& base);

// The web links that take a company name, as their title and address.
struct Lien {
  QString titre;
  QString adresse;
};
QList<Lien> LiensSociete(Base& base);

// The company number of an event (null for none).
QVariant SocieteDeLEvenement(Base& base, int numEvenement);

// The company's name; "" for none.
QString RaisonSociale(Base& base, const QVariant& numSoc);

}  // namespace DonneesPanneau
