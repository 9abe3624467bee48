"""./run's supervisor: holds the phone's folder and address, starts the
phone's programs, follows their logs, prints the guide and stops them."""
