<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>dustrel::KeptFiles</name>
    <message>
        <source>The folder %1 cannot be kept: %2</source>
        <translation>Der Ordner %1 kann nicht behalten werden: %2</translation>
    </message>
</context>
<context>
    <name>dustrel::KeptFilesDialog</name>
    <message>
        <source>Kept Files</source>
        <translation>Behaltene Dateien</translation>
    </message>
    <message>
        <source>No sweep lists these files or enters these folders. Remove a place to have it swept again.</source>
        <translation>Keine Bereinigung listet diese Dateien auf oder durchsucht diese Ordner. Entfernen Sie einen Eintrag, damit er wieder bereinigt wird.</translation>
    </message>
    <message>
        <source>Kept places</source>
        <translation>Behaltene Orte</translation>
    </message>
    <message>
        <source>Place</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
</context>
<context>
    <name>dustrel::MainMenus</name>
    <message>
        <source>&amp;Never Sweep This</source>
        <translation>&amp;Nie bereinigen</translation>
    </message>
    <message>
        <source>Never sweep the selected files</source>
        <translation>Die ausgewählten Dateien nie bereinigen</translation>
    </message>
    <message>
        <source>Never Sweep This &amp;Folder</source>
        <translation>Diesen &amp;Ordner nie bereinigen</translation>
    </message>
    <message>
        <source>Never sweep the folders of the selected files</source>
        <translation>Die Ordner der ausgewählten Dateien nie bereinigen</translation>
    </message>
    <message>
        <source>&amp;Kept Files...</source>
        <translation>Be&amp;haltene Dateien...</translation>
    </message>
    <message>
        <source>Show the files and folders that no sweep touches</source>
        <translation>Die Dateien und Ordner zeigen, die keine Bereinigung berührt</translation>
    </message>
</context>
<context>
    <name>dustrel::Uninstall</name>
    <message>
        <source>Remove Dustrel</source>
        <translation>Dustrel entfernen</translation>
    </message>
    <message>
        <source>Continuing will remove Dustrel from your computer.  Do you want to do this?</source>
        <translation>Dustrel wird von Ihrem Computer entfernt.  Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
</context>
<context>
    <name>setup::DisplayCheck</name>
    <message>
        <source>Dustrel Setup needs a graphical display: neither DISPLAY nor WAYLAND_DISPLAY is set.
</source>
        <translation>Dustrel-Setup braucht eine grafische Anzeige: Weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt.
</translation>
    </message>
</context>
<context>
    <name>setup::Installation</name>
    <message>
        <source>Failed to create key Dustrel</source>
        <translation>Der Schlüssel Dustrel konnte nicht angelegt werden</translation>
    </message>
    <message>
        <source>Failed to set data for &apos;%1&apos;</source>
        <translation>Die Daten für „%1“ konnten nicht gespeichert werden</translation>
    </message>
    <message>
        <source>Cannot copy &apos;%1&apos; to &apos;%2&apos;: %3</source>
        <translation>„%1“ kann nicht nach „%2“ kopiert werden: %3</translation>
    </message>
    <message>
        <source>Dustrel Help</source>
        <translation>Dustrel-Hilfe</translation>
    </message>
    <message>
        <source>Uninstall Dustrel</source>
        <translation>Dustrel deinstallieren</translation>
    </message>
</context>
<context>
    <name>setup::TForm1</name>
    <message>
        <source>Dustrel Setup</source>
        <translation>Dustrel-Setup</translation>
    </message>
    <message>
        <source>Dustrel for Windows 95</source>
        <translation>Dustrel für Windows 95</translation>
    </message>
    <message>
        <source>All rights reserved.</source>
        <translation>Alle Rechte vorbehalten.</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>The picture of the Dustrel installation</source>
        <translation>Das Bild der Dustrel-Installation</translation>
    </message>
</context>
<context>
    <name>setup::TForm2</name>
    <message>
        <source>Welcome to Dustrel Setup program.  This program will install Dustrel on your computer.</source>
        <translation>Willkommen beim Setup-Programm von Dustrel.  Dieses Programm installiert Dustrel auf Ihrem Computer.</translation>
    </message>
    <message>
        <source>It is strongly recommended that you exit all Windows programs before running this Setup program.</source>
        <translation>Es wird dringend empfohlen, alle Windows-Programme zu beenden, bevor Sie dieses Setup-Programm ausführen.</translation>
    </message>
    <message>
        <source>Click Cancel to quit Setup and then close any programs you have running.  Click Next to continue with the Setup program.</source>
        <translation>Klicken Sie auf Abbrechen, um Setup zu verlassen, und schließen Sie dann alle laufenden Programme.  Mit Weiter setzen Sie die Installation fort.</translation>
    </message>
    <message>
        <source>Dustrel is free software under the terms of the licence in License.txt, which comes with it.</source>
        <translation>Dustrel ist freie Software unter den Bedingungen der Lizenz in der beiliegenden Datei License.txt.</translation>
    </message>
    <message>
        <source>It is provided as is, without any warranty: you use it at your own risk.</source>
        <translation>Es wird ohne jede Gewährleistung bereitgestellt: Die Nutzung erfolgt auf eigene Gefahr.</translation>
    </message>
    <message>
        <source>Setup will install Dustrel in the following directory.</source>
        <translation>Setup installiert Dustrel im folgenden Ordner.</translation>
    </message>
    <message>
        <source>To install in this directory, click Next.</source>
        <translation>Klicken Sie auf Weiter, um in diesem Ordner zu installieren.</translation>
    </message>
    <message>
        <source>To install in a different directory, click Browse and choose the directory.</source>
        <translation>Um in einem anderen Ordner zu installieren, klicken Sie auf Durchsuchen und wählen Sie den Ordner aus.</translation>
    </message>
    <message>
        <source>Setup is ready to install Dustrel in the following directory:</source>
        <translation>Setup ist bereit, Dustrel im folgenden Ordner zu installieren:</translation>
    </message>
    <message>
        <source>-Click Next to start installation<byte value="xd"/>   -Click Back to change setup options<byte value="xd"/>      -Click Cancel to cancel this install</source>
        <translation>-Weiter startet die Installation<byte value="xd"/>   -Zurück ändert die Einstellungen<byte value="xd"/>      -Abbrechen bricht die Installation ab</translation>
    </message>
    <message>
        <source>Installing...</source>
        <translation>Installation läuft...</translation>
    </message>
    <message>
        <source>Install Directory</source>
        <translation>Installationsordner</translation>
    </message>
    <message>
        <source>Dustrel Setup</source>
        <translation>Dustrel-Setup</translation>
    </message>
    <message>
        <source>Setup picture</source>
        <translation>Setup-Bild</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&lt; &amp;Back</source>
        <translation>&lt; &amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Next &gt;</source>
        <translation>&amp;Weiter &gt;</translation>
    </message>
</context>
</TS>
