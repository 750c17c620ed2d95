FileVersion=2.0.0
Comments=Deutsch
QtLanguage=de
